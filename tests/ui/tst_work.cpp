// The window keeps the user's work: matrix files opened (by the dialog, by the load its
// choice leads to, by a drop) and saved, undo and redo of every change to the grid, and
// the grid's context menu.
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "ModalBoxes.h"
#include "RecentFiles.h"
#include "WindowFixture.h"


namespace {

const QString kRange = "Размерность матрицы должна быть от 0 до 200";

void Activate() {
  if (QApplication::activeWindow() != Form1) QApplication::setActiveWindow(Form1);
}

// Distinct texts in the 6 x 6 matrix, accepted, so that "Расчёт" and "Заценить" act.
void FillAndAccept() {
  for (int c = 1; c <= 6; ++c)
    for (int r = 1; r <= 6; ++r)
      Form1->StringGrid1->SetCells(c, r, QString::number((c * 7 + r * 3) % 11 + 1).toStdString());
  Click(Form1->BitBtn3);
}

// Everything a change of the grid may change: every text of the first nine rows and
// columns (hidden ones too), the counts, the header, the widths, MatrixBound, the order box.
struct TGridSnapshot {
  Matrix Texts;
  TGridShape Shape;
  int Bound;
  QString Order;
  bool operator==(const TGridSnapshot&) const = default;
};
TGridSnapshot Snapshot() {
  Matrix texts;
  for (int r = 0; r <= 8; ++r) {
    QStringList row;
    for (int c = 0; c <= 8; ++c) row << CellText(c, r);
    texts << row;
  }
  return {texts, Form1->StringGrid1->Shape(), MatrixBound, Form1->Edit1->text()};
}

void TypeOrder(const QString& digits) {
  Activate();
  Form1->Edit1->setFocus();
  QTest::keyClick(Form1->Edit1, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Form1->Edit1, Qt::Key_Backspace);
  QTest::keyClicks(Form1->Edit1, digits);
}

void PasteAt(int col, int row, const QString& text) {
  QApplication::clipboard()->setText(text);
  Activate();
  Form1->StringGrid1->setFocus();
  Form1->StringGrid1->SetCurrentCell(col, row);
  QTest::keyClick(Form1->StringGrid1, Qt::Key_V, Qt::ControlModifier);
}

// Accepts the next modal file dialog with `path` typed as its file name.
void AcceptFileDialog(const QString& path) {
  auto* timer = new QTimer(Form1);  // gone with the window when no dialog came
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, path] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    timer->stop();
    timer->deleteLater();
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
  });
  timer->start();
}

QMenu* OpenMenu() {
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Answers the questions the window asks (boxes with more than one button) with `answer`,
// noting each box's text, caption and button texts; closes other boxes with their button.
class TAnswers {
 public:
  explicit TAnswers(QMessageBox::StandardButton answer) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box->property("seen").toBool()) return;
      box->setProperty("seen", true);
      QStringList buttons;
      for (QAbstractButton* b : box->buttons()) buttons << b->text().remove('&');
      Seen << TSeenBox{box->text(), box->windowTitle(), box->icon(), buttons};
      QAbstractButton* button = box->button(answer);
      (button ? button : box->buttons().front())->click();
    });
    timer_.start();
  }
  QList<TSeenBox> Seen;

 private:
  QTimer timer_;
};

// Types `text` into the cell through its editor (all of its text replaced), then Enter.
void TypeInto(int col, int row, const QString& text) {
  Activate();
  TStringGrid* g = Form1->StringGrid1;
  g->setFocus();
  g->SetCurrentCell(col, row);
  QTest::keyClick(g, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QVERIFY(editor);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  QCOMPARE(CellText(col, row), text);
}

void PressDelete(int left, int top, int right, int bottom) {
  Activate();
  TStringGrid* g = Form1->StringGrid1;
  g->setFocus();
  g->SetCurrentCell(left, top);
  g->selectionModel()->select(
      QItemSelection(g->Model().index(top - g->FixedRows(), left - g->FixedCols()),
                     g->Model().index(bottom - g->FixedRows(), right - g->FixedCols())),
      QItemSelectionModel::ClearAndSelect);
  QTest::keyClick(g, Qt::Key_Delete);
}

}  // namespace

class TWorkTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    OpenWindow();
    Form1->Actions().DialogOptions = QFileDialog::DontUseNativeDialog;
  }
  void cleanup() { CloseWindow(); }

  void open_data();
  void open();
  void refusedFile_data();
  void refusedFile();
  void openThroughTheDialog();
  void dropAFile();
  void saveAndReopen_data();
  void saveAndReopen();
  void undoRedo_data();
  void undoRedo();
  void contextMenu();
  void openBringsTheHeaderBack();
  void mixedHistory();
  void titleFollowsUndo();
  void closeQuestion_data();
  void closeQuestion();
  void recentFiles();

 private:
  QString Write(const QString& name, const QByteArray& content) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(content);
    return path;
  }
  QTemporaryDir dir_;
};

void TWorkTest::open_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<Matrix>("matrix");
  QTest::newRow("tab-separated rows") << QByteArray("1\t2\n3\t4\n") << Matrix{{"1", "2"}, {"3", "4"}};
  QTest::newRow("semicolons: the texts as written")
      << QByteArray("$10;-5;007\r\n+1; 2;0x3\r\n4;5;6\r\n")
      << Matrix{{"$10", "-5", "007"}, {"+1", " 2", "0x3"}, {"4", "5", "6"}};
  QTest::newRow("OR-Library form") << QByteArray("3\n 1 2 3 4\n5 6 7\n 8 9\n")
                                   << Matrix{{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}};
  QTest::newRow("order 1") << QByteArray("42\n") << Matrix{{"42"}};
  QTest::newRow("larger than the grid: order 8")
      << QByteArray("1 2 3 4 5 6 7 8\n" "1 2 3 4 5 6 7 8\n" "1 2 3 4 5 6 7 8\n" "1 2 3 4 5 6 7 8\n"
                    "1 2 3 4 5 6 7 8\n" "1 2 3 4 5 6 7 8\n" "1 2 3 4 5 6 7 8\n" "8 7 6 5 4 3 2 1\n")
      << Matrix(7, QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}) +
             Matrix{{"8", "7", "6", "5", "4", "3", "2", "1"}};
}

// The order becomes the file's as "OK" with it would make it, the cells get the file's
// texts, the buttons are as after an acceptance, the title names the file, and a result
// of the grid before is no longer the grid's.
void TWorkTest::open() {
  QFETCH(QByteArray, content);
  QFETCH(Matrix, matrix);
  const int n = int(matrix.size());
  FillAndAccept();
  TModalBoxes boxes;
  Click(Form1->BitBtn1);
  QVERIFY(Form1->HasResult());
  QVERIFY(Form1->SaveMatrix(dir_.filePath("before.txt")));  // nothing unsaved to ask about
  QVERIFY(Form1->HasResult());
  Form1->OpenMatrix(Write("matrix.txt", content));
  QCOMPARE(boxes.Seen.size(), 1);  // the result box only
  QCOMPARE(Form1->Edit1->text(), QString::number(n));
  QCOMPARE(MatrixBound, n + 1);
  QCOMPARE(Form1->StringGrid1->ColCount(), n + 1);
  QCOMPARE(Form1->StringGrid1->RowCount(), n + 1);
  QCOMPARE(GridMatrix(n), matrix);
  QVERIFY(Form1->BitBtn1->Enabled());
  QVERIFY(Form1->BitBtn2->Enabled());
  QVERIFY(!Form1->HasResult());
  QCOMPARE(ShownTitle(), QString("Form1 — matrix.txt"));
  // A fresh window: the buttons become usable by the open alone.
  CloseWindow();
  OpenWindow();
  Form1->OpenMatrix(Write("matrix.txt", content));
  QVERIFY(Form1->BitBtn1->Enabled());
  QCOMPARE(GridMatrix(n), matrix);
}

void TWorkTest::refusedFile_data() {
  QTest::addColumn<QByteArray>("content");  // "missing": no such file
  QTest::addColumn<QString>("box");
  QTest::addColumn<int>("icon");
  const int stop = QMessageBox::Critical, none = QMessageBox::NoIcon;
  QTest::newRow("an OR-Library order that is no number")
      << QByteArray("x\n1 2 3 4\n") << "Файл «m.txt», строка 1, столбец 1: 'x' — не целое число." << stop;
  QTest::newRow("an OR-Library order beyond 32 bits")
      << QByteArray("99999999999\n1 2 3 4\n")
      << "Файл «m.txt», строка 1, столбец 1: '99999999999' — число вне 32-битного целого: от -2147483648 до 2147483647."
      << stop;
  QTest::newRow("not square")
      << QByteArray("1 2\n3\n") << "Файл «m.txt», строка 2: \"3\": в этой строке 1 ячейка, а в первой — 2." << stop;
  QByteArray wide;
  for (int c = 0; c < 201; ++c) wide += "1\t";
  wide.chop(1);
  QTest::newRow("201 cells in the first row") << wide + "\n" << kRange << none;
  QTest::newRow("OR-Library order 201") << QByteArray("201\n1 2 3\n") << kRange << none;
  // Read as a stream: the reader stops at the 201st cell, however long the line.
  QTest::newRow("8 MB of tabs") << QByteArray(8 << 20, '\t') << kRange << none;
  QTest::newRow("no such file") << QByteArray("missing") << "Не удаётся прочитать файл «m.txt»: такого файла нет." << stop;
  QTest::newRow("a folder") << QByteArray("folder") << "Не удаётся прочитать файл «m.txt»: это папка, а не файл." << stop;
  QTest::newRow("no permission") << QByteArray("unreadable") << "Не удаётся прочитать файл «m.txt»: нет прав на чтение." << stop;
  const QString empty = "В файле «m.txt» нет матрицы: ни одной ячейки.";
  QTest::newRow("empty file") << QByteArray() << empty << stop;
  QTest::newRow("line ends only") << QByteArray("\n\r\n\n") << empty << stop;
}

// The error box with the reader's message, or the range message; nothing changes.
void TWorkTest::refusedFile() {
  QFETCH(QByteArray, content);
  QFETCH(QString, box);
  QFETCH(int, icon);
  QFile::remove(dir_.filePath("m.txt"));
  QDir(dir_.path()).rmdir("m.txt");
  QString path = dir_.filePath("m.txt");
  if (content == "folder") {
    QVERIFY(QDir(dir_.path()).mkdir("m.txt"));
  } else if (content == "unreadable") {
    Write("m.txt", "1 2\n3 4\n");
    QFile(path).setPermissions(QFileDevice::WriteOwner);
    QFile probe(path);
    if (probe.open(QIODevice::ReadOnly)) QSKIP("this user reads files whatever their permissions (root)");
  } else if (content != "missing") {
    path = Write("m.txt", content);
  }
  const TGridSnapshot before = Snapshot();
  TModalBoxes boxes;
  Form1->OpenMatrix(path);
  QCOMPARE(boxes.Seen.size(), 1);
  QCOMPARE(boxes.Seen[0].Text, box);
  QCOMPARE(int(boxes.Seen[0].Icon), icon);
  QCOMPARE(boxes.Seen[0].Title, Application->Title());
  QVERIFY(Snapshot() == before);
  QVERIFY(!Form1->BitBtn1->Enabled());
  QCOMPARE(Form1->History().Stack().count(), 0);
  QCOMPARE(ShownTitle(), QString("Form1"));
}

void TWorkTest::openThroughTheDialog() {
  const QString path = Write("dialog.csv", "5;6\n7;8\n");
  AcceptFileDialog(path);
  Activate();
  QTest::keyClick(Form1->StringGrid1, Qt::Key_O, Qt::ControlModifier);
  QCOMPARE(GridMatrix(2), (Matrix{{"5", "6"}, {"7", "8"}}));
  QCOMPARE(MatrixBound, 3);
}

// A file dropped on the window opens as one chosen in the dialog, always as a copy; a drag
// of two files is not taken.
void TWorkTest::dropAFile() {
  // The source offers a move as well: the drop is a copy all the same.
  auto drop = [](const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(300, 350);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(Form1, &enter);
    if (!enter.isAccepted()) return false;
    if (enter.dropAction() != Qt::CopyAction) return false;
    QDropEvent dropped(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    dropped.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(Form1, &dropped);
    QCoreApplication::processEvents();
    return dropped.isAccepted() && dropped.dropAction() == Qt::CopyAction;
  };
  const QString path = Write("dropped.txt", "1 2 3\n4 5 6\n7 8 9\n");
  QVERIFY(!drop({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
  QCOMPARE(MatrixBound, 7);
  QVERIFY(drop({QUrl::fromLocalFile(path)}));
  QCOMPARE(GridMatrix(3), (Matrix{{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}}));
}

void TWorkTest::saveAndReopen_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("content");
  const QByteArray rows = "-5\t$1F\t 7\n0\t2147483647\t-2147483648\n+3\t0x10\t007\n";
  QByteArray csv = rows;
  csv.replace('\t', ';');
  QTest::newRow("tab-separated") << "saved.txt" << rows;
  QTest::newRow(".csv: semicolons") << "saved.csv" << csv;
  QTest::newRow(".CSV as well") << "SAVED.CSV" << csv;
}

// The matrix cells 1..N are saved; opening the file gives the same grid.
void TWorkTest::saveAndReopen() {
  QFETCH(QString, name);
  QFETCH(QByteArray, content);
  const Matrix matrix{{"-5", "$1F", " 7"}, {"0", "2147483647", "-2147483648"}, {"+3", "0x10", "007"}};
  TypeOrder("3");
  Click(Form1->Button1);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) Form1->StringGrid1->SetCells(c + 1, r + 1, matrix[r][c].toStdString());
  Form1->StringGrid1->SetCells(4, 4, "hidden");  // beyond the matrix: not saved
  const QString path = dir_.filePath(name);
  AcceptFileDialog(path);
  Activate();
  QTest::keyClick(Form1->StringGrid1, Qt::Key_S, Qt::ControlModifier);
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), content);
  QCOMPARE(ShownTitle(), "Form1 — " + name);
  CloseWindow();
  OpenWindow();
  TModalBoxes boxes;
  Form1->OpenMatrix(path);
  QVERIFY(boxes.Seen.isEmpty());
  QCOMPARE(MatrixBound, 4);
  QCOMPARE(GridMatrix(3), matrix);
}

// Each kind of change to the grid is one step: undone, the grid, its order and the order
// box are as before; redone, as after (by Ctrl+Y, and by Ctrl+Shift+Z after a second
// undo). Typing in a cell is one step once its editor closes; OK with the order the grid
// has, and Delete of cells already empty, are no step.
void TWorkTest::undoRedo_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<int>("steps");
  QTest::newRow("paste") << "paste" << 1;
  QTest::newRow("paste that grows the order") << "paste grows" << 1;
  QTest::newRow("open") << "open" << 1;
  QTest::newRow("display") << "display" << 1;
  QTest::newRow("OK with another order") << "order 3" << 1;
  QTest::newRow("accept with another order") << "accept 8" << 1;
  QTest::newRow("order 0: the header comes back on undo") << "order 0" << 1;
  QTest::newRow("OK with the same order") << "order 6" << 0;
  QTest::newRow("typing in the cell editor") << "type" << 1;
  QTest::newRow("Delete of a block") << "delete" << 1;
  QTest::newRow("Delete of empty cells") << "delete empty" << 0;
}

void TWorkTest::undoRedo() {
  QFETCH(QString, change);
  QFETCH(int, steps);
  FillAndAccept();
  Form1->StringGrid1->SetCells(7, 7, "hidden");
  if (change == "delete empty") Form1->StringGrid1->SetCells(6, 6, "");
  TModalBoxes boxes;
  Click(Form1->BitBtn1);
  if (change == "open") QVERIFY(Form1->SaveMatrix(dir_.filePath("before.txt")));  // nothing to ask then
  QUndoStack& stack = Form1->History().Stack();
  const int stepsBefore = stack.count();
  const TGridSnapshot before = Snapshot();
  if (change == "paste") PasteAt(2, 2, "a\tb\nc\td\n");
  if (change == "paste grows") PasteAt(6, 6, "a\tb\nc\td\n");
  if (change == "open") Form1->OpenMatrix(Write("u.txt", "9 8\n7 6\n"));
  if (change == "display") Click(Form1->BitBtn2);
  if (change.startsWith("order ")) {
    TypeOrder(change.mid(6));
    Click(Form1->Button1);
  }
  if (change == "accept 8") {
    TypeOrder("8");
    Click(Form1->BitBtn3);  // grows, then finds empty cells
  }
  if (change == "type") {
    Activate();
    Form1->StringGrid1->setFocus();
    Form1->StringGrid1->SetCurrentCell(1, 1);
    for (const char* key : {"5", "5"}) QTest::keyClicks(QApplication::focusWidget(), key);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(CellText(1, 1), QString("55"));
  }
  if (change == "delete") PressDelete(2, 3, 4, 5);
  if (change == "delete empty") PressDelete(6, 6, 6, 6);
  const TGridSnapshot after = Snapshot();
  QCOMPARE(stack.count() - stepsBefore, steps);
  if (steps == 0) return;
  QVERIFY(!(after == before));
  Activate();
  QWidget* grid = Form1->StringGrid1;
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(Snapshot().Texts, before.Texts);
  QVERIFY(Snapshot() == before);
  QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
  QVERIFY(Snapshot() == after);
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QVERIFY(Snapshot() == after);
  // A result of another order does not come back with it.
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  if (after.Bound != before.Bound || change == "open") {
    const int seen = int(boxes.Seen.size());
    Click(Form1->BitBtn2);
    QCOMPARE(boxes.Seen.size(), seen + 1);
    QVERIFY(Snapshot() == before);
  }
}

// The grid's menu: by the right button and by the menu key, its items with their
// shortcuts, each greyed while it cannot act; an item acts at the cell clicked.
void TWorkTest::contextMenu() {
  QApplication::clipboard()->clear();
  TStringGrid* g = Form1->StringGrid1;
  Activate();
  g->setFocus();
  const QRect cell = g->visualRect(g->Model().index(2, 3));  // column 4, row 3
  QTest::mouseClick(g->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
  QContextMenuEvent right(QContextMenuEvent::Mouse, cell.center(), g->viewport()->mapToGlobal(cell.center()));
  QApplication::sendEvent(g->viewport(), &right);
  QMenu* menu = OpenMenu();
  QVERIFY(menu);
  QStringList items, keys, enabled;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    items << a->text();
    keys << a->shortcut().toString();
    if (a->isEnabled()) enabled << a->text();
  }
  QCOMPARE(items, (QStringList{"Открыть…", "Сохранить", "Сохранить как…", "Недавние файлы",
                               "Копировать", "Вставить", "Удалить", "Отменить", "Повторить",
                               "Сохранить ход решения…", "Показать ход решения…"}));
  QCOMPARE(keys, (QStringList{"Ctrl+O", "Ctrl+S", "Ctrl+Shift+S", "", "Ctrl+C", "Ctrl+V", "Del",
                              "Ctrl+Z", "Ctrl+Y", "Ctrl+Shift+H", "F7"}));
  QCOMPARE(enabled, (QStringList{"Открыть…", "Сохранить", "Сохранить как…", "Копировать", "Удалить",
                                 "Показать ход решения…"}));
  menu->close();

  // Shift+F10 and the menu key, as keys the grid receives, open it under the current cell.
  for (const auto& [key, modifier] : {std::pair{Qt::Key_F10, Qt::ShiftModifier},
                                      std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
    Activate();
    g->setFocus();
    g->SetCurrentCell(4, 3);
    QTest::keyClick(g, key, modifier);
    menu = OpenMenu();
    QVERIFY2(menu, qPrintable(QKeySequence(key | modifier).toString()));
    QVERIFY(menu->geometry().contains(g->viewport()->mapToGlobal(cell.bottomLeft() + QPoint(1, 1))));
    menu->close();
  }

  QApplication::clipboard()->setText("x\ty");
  // The menu key, as the platform delivers it to the focused grid.
  QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), g->mapToGlobal(QPoint(0, 0)));
  QApplication::sendEvent(g, &key);
  menu = OpenMenu();
  QVERIFY(menu);
  QVERIFY(menu->geometry().contains(g->viewport()->mapToGlobal(cell.bottomLeft() + QPoint(1, 1))));
  QAction* paste = Form1->Actions().Paste;
  QVERIFY(menu->actions().contains(paste));
  QVERIFY(paste->isEnabled());
  paste->trigger();
  menu->close();
  QCOMPARE(CellText(4, 3), QString("x"));
  QCOMPARE(CellText(5, 3), QString("y"));
  QVERIFY(Form1->Actions().Undo->isEnabled());
  QVERIFY(!Form1->Actions().Redo->isEnabled());
  Form1->Actions().Undo->trigger();
  QCOMPARE(CellText(4, 3), QString());
  QVERIFY(Form1->Actions().Redo->isEnabled());
}

// Order 0 removes the fixed header row and column; any open lays them out again, blank,
// and an undo of the open brings the grid without header back as it was.
void TWorkTest::openBringsTheHeaderBack() {
  TypeOrder("0");
  Click(Form1->Button1);
  TypeOrder("2");
  Click(Form1->Button1);
  TStringGrid* g = Form1->StringGrid1;
  QCOMPARE(g->FixedRows(), 0);
  g->SetCells(0, 1, "x");  // an ordinary cell while there is no header
  g->SetCells(2, 0, "y");
  const TGridSnapshot before = Snapshot();
  Form1->OpenMatrix(Write("h.txt", "1 2 3\n4 5 6\n7 8 9\n"));
  QCOMPARE(g->FixedRows(), 1);
  QCOMPARE(g->FixedCols(), 1);
  QCOMPARE(g->ColCount(), 4);
  QCOMPARE(g->RowCount(), 4);
  for (int i = 0; i <= 3; ++i) {
    QCOMPARE(CellText(i, 0), QString());
    QCOMPARE(CellText(0, i), QString());
  }
  QCOMPARE(GridMatrix(3), (Matrix{{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}}));
  QCOMPARE(g->Col(), 1);  // the current cell is a matrix cell again
  QCOMPARE(g->Row(), 1);
  Activate();
  QTest::keyClick(g, Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(Snapshot() == before);
  // A second file after the first keeps the header.
  Form1->OpenMatrix(Write("h2.txt", "5 6\n7 8\n"));
  QCOMPARE(g->FixedRows(), 1);
  QCOMPARE(g->FixedCols(), 1);
}

// A history of every kind of change, each step then undone and redone by the keys: the
// grid, its order, the order box and the title are exactly as they were at every step,
// and nothing typed is lost.
void TWorkTest::mixedHistory() {
  struct TState {
    TGridSnapshot Grid;
    QString Title;
  };
  auto state = [] { return TState{Snapshot(), ShownTitle()}; };
  QList<TState> states{state()};
  QStringList steps;
  auto step = [&](const QString& name) {
    steps << name;
    states << state();
    QVERIFY2(!(states.last().Grid == states[states.size() - 2].Grid) ||
                 states.last().Title != states[states.size() - 2].Title,
             qPrintable(name));
  };
  PasteAt(1, 1, "1\t2\n3\t4\n");
  step("paste 2 x 2 at (1, 1)");
  TypeInto(1, 1, "9");
  step("type 9 into (1, 1)");
  TypeInto(3, 3, "x");
  step("type x into (3, 3)");
  PressDelete(1, 2, 2, 2);
  step("Delete of row 2");
  {
    TAnswers answers(QMessageBox::Discard);  // the typing so far has no file
    Form1->OpenMatrix(Write("m10.txt", "10 20 30\n40 50 60\n70 80 90\n"));
  }
  step("open m10.txt");
  TypeInto(2, 2, "-5");
  step("type -5 into (2, 2)");
  TypeOrder("4");
  Click(Form1->Button1);
  step("OK with order 4");
  PasteAt(3, 3, "a\tb\nc\td\n");
  step("paste growing to order 5");
  TypeOrder("0");
  Click(Form1->Button1);
  step("OK with order 0");
  QCOMPARE(Form1->History().Stack().count(), steps.size());

  Activate();
  QWidget* grid = Form1->StringGrid1;
  for (qsizetype i = steps.size(); i > 0; --i) {
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY2(Snapshot() == states[i - 1].Grid, qPrintable("undo of " + steps[i - 1]));
    QCOMPARE(ShownTitle(), states[i - 1].Title);
  }
  for (qsizetype i = 1; i <= steps.size(); ++i) {
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY2(Snapshot() == states[i].Grid, qPrintable("redo of " + steps[i - 1]));
    QCOMPARE(ShownTitle(), states[i].Title);
  }
}

// The title names the file the grid shows, with "*" while the cells differ from it; undo
// and redo carry both.
void TWorkTest::titleFollowsUndo() {
  QCOMPARE(ShownTitle(), QString("Form1"));
  PasteAt(1, 1, "7");
  QCOMPARE(ShownTitle(), QString("Form1"));  // no file: no marker
  {
    TAnswers answers(QMessageBox::Discard);  // the pasted 7 has no file
    Form1->OpenMatrix(Write("m10.txt", "1 2\n3 4\n"));
    QCOMPARE(answers.Seen.size(), 1);
  }
  QCOMPARE(ShownTitle(), QString("Form1 — m10.txt"));
  TypeInto(1, 1, "5");
  QCOMPARE(ShownTitle(), QString("Form1 — m10.txt*"));
  Activate();
  QWidget* grid = Form1->StringGrid1;
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(ShownTitle(), QString("Form1 — m10.txt"));
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);  // the open
  QCOMPARE(ShownTitle(), QString("Form1"));
  QCOMPARE(CellText(1, 1), QString("7"));
  QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(ShownTitle(), QString("Form1 — m10.txt"));
  QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(ShownTitle(), QString("Form1 — m10.txt*"));
  // Saving under another name: that name, unmodified; an undo then differs from it.
  const QString other = dir_.filePath("other.txt");
  AcceptFileDialog(other);
  Form1->Actions().SaveAs->trigger();
  QCOMPARE(ShownTitle(), QString("Form1 — other.txt"));
  Activate();
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(ShownTitle(), QString("Form1 — other.txt*"));
}

// Closing the window, opening another file or dropping one while the cells differ from
// the grid's file asks "Сохранить изменения?"; each answer does what it says. Without a
// file, or with the file as it was, nothing is asked.
void TWorkTest::closeQuestion_data() {
  QTest::addColumn<QString>("how");      // close, open, drop
  QTest::addColumn<QString>("before");   // none: no file; file: opened; edited: and changed
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("asked");
  QTest::addColumn<bool>("goesOn");      // closed, or the other file opened
  QTest::addColumn<bool>("saved");       // the change is in the file
  const int save = QMessageBox::Save, discard = QMessageBox::Discard, cancel = QMessageBox::Cancel;
  QTest::newRow("close: no file, cancel") << "close" << "none" << cancel << true << false << false;
  QTest::newRow("close: the file as opened") << "close" << "file" << cancel << false << true << false;
  QTest::newRow("close: changed back by undo") << "close" << "undone" << cancel << false << true << false;
  QTest::newRow("close: save") << "close" << "edited" << save << true << true << true;
  QTest::newRow("close: discard") << "close" << "edited" << discard << true << true << false;
  QTest::newRow("close: cancel") << "close" << "edited" << cancel << true << false << false;
  QTest::newRow("open: save") << "open" << "edited" << save << true << true << true;
  QTest::newRow("open: cancel") << "open" << "edited" << cancel << true << false << false;
  QTest::newRow("drop: discard") << "drop" << "edited" << discard << true << true << false;
  QTest::newRow("drop: cancel") << "drop" << "edited" << cancel << true << false << false;
}

void TWorkTest::closeQuestion() {
  QFETCH(QString, how);
  QFETCH(QString, before);
  QFETCH(int, answer);
  QFETCH(bool, asked);
  QFETCH(bool, goesOn);
  QFETCH(bool, saved);
  const QString path = Write("q.txt", "1\t2\n3\t4\n");
  const QString other = Write("other.txt", "9\n");
  if (before != "none") Form1->OpenMatrix(path);
  if (before == "none" || before == "edited" || before == "undone") TypeInto(2, 2, "77");
  if (before == "undone") QTest::keyClick(Form1->StringGrid1, Qt::Key_Z, Qt::ControlModifier);
  const TGridSnapshot grid = Snapshot();
  TAnswers answers(static_cast<QMessageBox::StandardButton>(answer));
  bool wentOn = false;
  if (how == "close") {
    wentOn = Form1->close();
    QCOMPARE(Form1->isVisible(), !wentOn);
  } else if (how == "open") {
    AcceptFileDialog(other);
    Activate();
    QTest::keyClick(Form1->StringGrid1, Qt::Key_O, Qt::ControlModifier);
    wentOn = MatrixBound == 2;
  } else {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(other)});
    QDragEnterEvent enter(QPoint(300, 350), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form1, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPoint(300, 350), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form1, &dropped);
    QCoreApplication::processEvents();
    wentOn = MatrixBound == 2;
  }
  QCOMPARE(answers.Seen.size(), asked ? 1 : 0);
  if (asked) {
    QCOMPARE(answers.Seen[0].Text, QString("Сохранить изменения?"));
    QCOMPARE(answers.Seen[0].Title, Application->Title());
    // Qt's own buttons, in Russian.
    QCOMPARE(answers.Seen[0].Buttons.size(), 3);
    for (const QString text : {"Сохранить", "Отмена"})
      QVERIFY2(answers.Seen[0].Buttons.contains(text), qPrintable(answers.Seen[0].Buttons.join(", ")));
  }
  QCOMPARE(wentOn, goesOn);
  if (!goesOn) QVERIFY(Snapshot() == grid);
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), saved ? QByteArray("1\t2\n3\t77\n") : QByteArray("1\t2\n3\t4\n"));
}

// Files opened or saved are offered in the menu's "Недавние файлы", newest first, eight
// at most, kept for the next window; choosing one opens it, and one that is gone is
// dropped from the list with the message.
void TWorkTest::recentFiles() {
  QMenu* recent = nullptr;
  for (QAction* a : Form1->Actions().Menu().actions())
    if (a->menu() && a->text() == "Недавние файлы") recent = a->menu();
  QVERIFY(recent);
  QVERIFY(!recent->menuAction()->isEnabled());
  QStringList opened;
  for (int i = 1; i <= 9; ++i) {
    opened.prepend(Write(QString("r%1.txt").arg(i), QByteArray::number(i) + "\n"));
    Form1->OpenMatrix(opened.front());
  }
  auto names = [] {
    QStringList names;
    for (const QString& p : Form1->Actions().Recent().Files()) names << QFileInfo(p).fileName();
    return names;
  };
  QCOMPARE(names(), (QStringList{"r9.txt", "r8.txt", "r7.txt", "r6.txt", "r5.txt", "r4.txt",
                                 "r3.txt", "r2.txt"}));
  CloseWindow();
  Application->CreateForm(Form1);  // a new window: the list is kept
  Form1->show();
  for (QAction* a : Form1->Actions().Menu().actions())
    if (a->menu() && a->text() == "Недавние файлы") recent = a->menu();
  QCOMPARE(names().size(), 8);
  QVERIFY(recent->menuAction()->isEnabled());
  QCOMPARE(recent->actions().size(), 8);
  QVERIFY(recent->actions()[2]->text().contains("r7.txt"));
  recent->actions()[2]->trigger();
  QCoreApplication::processEvents();
  QCOMPARE(GridMatrix(1), Matrix{{"7"}});
  QCOMPARE(ShownTitle(), QString("Form1 — r7.txt"));
  QCOMPARE(names().front(), QString("r7.txt"));
  QFile::remove(dir_.filePath("r5.txt"));
  TModalBoxes boxes;
  for (QAction* a : recent->actions()) {
    if (a->text().contains("r5.txt")) {
      a->trigger();
      break;
    }
  }
  QCoreApplication::processEvents();
  QCOMPARE(boxes.Seen.size(), 1);
  QCOMPARE(boxes.Seen[0].Text, QString("Не удаётся прочитать файл «r5.txt»: такого файла нет."));
  QVERIFY(!names().contains("r5.txt"));
  QCOMPARE(recent->actions().size(), 7);
}

WINDOW_TEST_MAIN(TWorkTest)
#include "tst_work.moc"
