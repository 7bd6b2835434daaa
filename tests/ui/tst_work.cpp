// The window keeps the user's work: matrix files opened (by the dialog, by the load its
// choice leads to, by a drop) and saved, undo and redo of every change to the grid, and
// the grid's context menu.
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "ModalBoxes.h"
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
  auto* timer = new QTimer;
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
  QCOMPARE(Form1->windowTitle(), QString("Form1 — matrix.txt"));
  // A fresh window: the buttons become usable by the open alone.
  CloseWindow();
  OpenWindow();
  Form1->OpenMatrix(Write("matrix.txt", content));
  QVERIFY(Form1->BitBtn1->Enabled());
  QCOMPARE(GridMatrix(n), matrix);
}

void TWorkTest::refusedFile_data() {
  QTest::addColumn<QByteArray>("content");  // empty: no such file
  QTest::addColumn<QString>("box");
  QTest::addColumn<int>("icon");
  const int stop = QMessageBox::Critical, none = QMessageBox::NoIcon;
  QTest::newRow("a cell that is no number")
      << QByteArray("1 2\n3 x\n") << "m.txt:2: 'x' is not a valid integer value." << stop;
  QTest::newRow("not square")
      << QByteArray("1 2\n3\n") << "m.txt:2: \"3\": в этой строке 1 ячейка, а в первой — 2." << stop;
  QByteArray wide;
  for (int c = 0; c < 201; ++c) wide += "1\t";
  wide.chop(1);
  QTest::newRow("201 cells in the first row") << wide + "\n" << kRange << none;
  QTest::newRow("OR-Library order 201") << QByteArray("201\n1 2 3\n") << kRange << none;
  // Read as a stream: the reader stops at the 201st cell, however long the line.
  QTest::newRow("8 MB of tabs") << QByteArray(8 << 20, '\t') << kRange << none;
  QTest::newRow("no such file") << QByteArray() << "Не удаётся прочитать файл «m.txt»." << stop;
}

// The error box with the reader's message, or the range message; nothing changes.
void TWorkTest::refusedFile() {
  QFETCH(QByteArray, content);
  QFETCH(QString, box);
  QFETCH(int, icon);
  QFile::remove(dir_.filePath("m.txt"));
  const QString path = content.isEmpty() ? dir_.filePath("m.txt") : Write("m.txt", content);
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
  QCOMPARE(Form1->windowTitle(), QString("Form1"));
}

void TWorkTest::openThroughTheDialog() {
  const QString path = Write("dialog.csv", "5;6\n7;8\n");
  AcceptFileDialog(path);
  Activate();
  QTest::keyClick(Form1->StringGrid1, Qt::Key_O, Qt::ControlModifier);
  QCOMPARE(GridMatrix(2), (Matrix{{"5", "6"}, {"7", "8"}}));
  QCOMPARE(MatrixBound, 3);
}

// A file dropped on the window opens as one chosen in the dialog; a drag of two files is
// not taken.
void TWorkTest::dropAFile() {
  auto drop = [](const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(300, 350);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form1, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form1, &dropped);
    QCoreApplication::processEvents();
    return dropped.isAccepted();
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
  QCOMPARE(Form1->windowTitle(), "Form1 — " + name);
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
// undo). Typing in an open editor, and OK with the order the grid has, are no step.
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
  QTest::newRow("typing in the cell editor") << "type" << 0;
}

void TWorkTest::undoRedo() {
  QFETCH(QString, change);
  QFETCH(int, steps);
  FillAndAccept();
  Form1->StringGrid1->SetCells(7, 7, "hidden");
  TModalBoxes boxes;
  Click(Form1->BitBtn1);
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
  QCOMPARE(items, (QStringList{"Открыть…", "Сохранить…", "Копировать", "Вставить", "Отменить",
                               "Повторить", "Сохранить ход решения…"}));
  QCOMPARE(keys, (QStringList{"Ctrl+O", "Ctrl+S", "Ctrl+C", "Ctrl+V", "Ctrl+Z", "Ctrl+Y",
                              "Ctrl+Shift+S"}));
  QCOMPARE(enabled, (QStringList{"Открыть…", "Сохранить…", "Копировать"}));
  menu->close();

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

WINDOW_TEST_MAIN(TWorkTest)
#include "tst_work.moc"
