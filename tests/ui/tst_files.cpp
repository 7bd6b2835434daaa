// The window's files hold the user's matrix: what is saved is the matrix as entered (a
// result shown in the grid is not saved over it), it opens again cell for cell, an open
// starts a new matrix, a paste takes the rows the clipboard means, typed work is guarded
// on close with or without a file, a result belongs to its problem type, Ctrl+S saves in
// place, and the window keeps its controls and its long texts in sight.
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "ModalBoxes.h"
#include "WindowFixture.h"

namespace {

const QString kNoResult = "Нет результата расчёта: сначала нажмите «Расчёт»";

void Activate() {
  if (QApplication::activeWindow() != Form1) QApplication::setActiveWindow(Form1);
}

void PasteAt(int col, int row, const QString& text) {
  QApplication::clipboard()->setText(text);
  Activate();
  Form1->StringGrid1->setFocus();
  Form1->StringGrid1->SetCurrentCell(col, row);
  QTest::keyClick(Form1->StringGrid1, Qt::Key_V, Qt::ControlModifier);
}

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
}

void TypeOrder(const QString& digits) {
  Activate();
  Form1->Edit1->setFocus();
  QTest::keyClick(Form1->Edit1, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Form1->Edit1, Qt::Key_Backspace);
  QTest::keyClicks(Form1->Edit1, digits);
}

// Answers every modal box and file dialog the action opens: a box with `answer` (its
// only button when it has one), a file dialog with `path` (cancelled when empty). Notes
// each box's text and each dialog's folder.
class TAnswers {
 public:
  explicit TAnswers(QMessageBox::StandardButton answer = QMessageBox::Ok, QString path = {})
      : path_(std::move(path)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal->property("seen").toBool()) return;
      modal->setProperty("seen", true);
      if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        Folders << dialog->directory().absolutePath();
        if (path_.isEmpty()) {
          dialog->reject();
        } else {
          dialog->selectFile(path_);
          static_cast<QDialog*>(dialog)->accept();
        }
        return;
      }
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        Boxes << box->text();
        QAbstractButton* button = box->button(answer);
        (button ? button : box->buttons().front())->click();
      }
    });
    timer_.start();
  }
  QStringList Boxes;
  QStringList Folders;

 private:
  QString path_;
  QTimer timer_;
};

QByteArray Read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "(unreadable)";
  return file.readAll();
}

}  // namespace

class TFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    OpenWindow();
    Form1->Actions().DialogOptions = QFileDialog::DontUseNativeDialog;
  }
  void cleanup() { CloseWindow(); }

  void saveAfterDisplay_data();
  void saveAfterDisplay();
  void roundTrip_data();
  void roundTrip();
  void orderZeroIsNotSaved();
  void openStartsANewMatrix_data();
  void openStartsANewMatrix();
  void pasteIgnoresTrailingEmptyLines_data();
  void pasteIgnoresTrailingEmptyLines();
  void closeUntitled_data();
  void closeUntitled();
  void problemTypeEndsTheResult();
  void saveInPlace();
  void dialogsStartAtTheFile();
  void reportShortcutClashesWithNoStandardKey();
  void controlsInSight();
  void longTextInATooltip();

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

void TFilesTest::saveAfterDisplay_data() {
  QTest::addColumn<bool>("maximum");
  QTest::addColumn<QString>("how");  // close: "Сохранить" of the close question; keys: Ctrl+S
  QTest::newRow("min, Ctrl+S") << false << "keys";
  QTest::newRow("max, Ctrl+S") << true << "keys";
  QTest::newRow("max, an edit then the close question's save") << true << "close";
}

// "Заценить" writes the result into the grid, but the file keeps the entered numbers:
// the display marks nothing modified, Ctrl+S and the close question save the numbers the
// result was computed from (not the numbers turned for a maximum), and the file opens
// again to them.
void TFilesTest::saveAfterDisplay() {
  QFETCH(bool, maximum);
  QFETCH(QString, how);
  const QByteArray content = "7\t2\t9\t4\t1\n3\t8\t5\t6\t2\n4\t4\t7\t1\t9\n6\t3\t2\t8\t5\n1\t9\t6\t3\t7\n";
  const QString path = Write("f.txt", content);
  Form1->OpenMatrix(path);
  const Matrix entered = GridMatrix(5);
  Form1->RadioGroup1->Buttons(maximum ? 0 : 1)->SetChecked(true);
  {
    TModalBoxes boxes;
    Click(Form1->BitBtn3);
    Click(Form1->BitBtn1);
    Click(Form1->BitBtn2);
    QCOMPARE(boxes.Seen.size(), 1);  // the result
  }
  QVERIFY(GridMatrix(5) != entered);
  int stars = 0;
  for (const QStringList& row : GridMatrix(5)) stars += int(row.count("*"));
  QCOMPARE(stars, 5);
  QCOMPARE(ShownTitle(), QString("Form1 — f.txt"));
  QVERIFY(!Form1->Modified());
  const Matrix shown = GridMatrix(5);
  if (how == "keys") {
    TAnswers answers;
    Activate();
    QTest::keyClick(Form1->StringGrid1, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(answers.Boxes.isEmpty());
    QVERIFY(answers.Folders.isEmpty());
    QCOMPARE(Read(path), content);
    QCOMPARE(GridMatrix(5), shown);  // the display stays as it is
  } else {
    // Nothing to save after the display alone: the window closes without a question.
    {
      TAnswers answers(QMessageBox::Cancel);
      QVERIFY(Form1->close());
      QVERIFY(answers.Boxes.isEmpty());
    }
    Form1->show();
    TypeInto(1, 1, "12345");  // a change of the displayed grid is the user's own
    TAnswers answers(QMessageBox::Save);
    QVERIFY(Form1->close());
    QCOMPARE(answers.Boxes, QStringList{"Сохранить изменения?"});
    QByteArray edited;
    for (int r = 1; r <= 5; ++r) edited += GridMatrix(5)[r - 1].join('\t').toUtf8() + '\n';
    QCOMPARE(Read(path), edited);
    return;
  }
  CloseWindow();
  OpenWindow();
  TModalBoxes boxes;
  Form1->OpenMatrix(path);
  QVERIFY(boxes.Seen.isEmpty());
  QCOMPARE(GridMatrix(5), entered);
}

void TFilesTest::roundTrip_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<Matrix>("matrix");
  QTest::newRow("empty cells") << "e.txt" << Matrix{{"1", "", "3"}, {"", "", ""}, {"7", "8", ""}};
  QTest::newRow("texts") << "t.txt"
                         << Matrix{{"abc", "Иван Петров", "1,5"}, {"один", "99999999999", " 7 "}, {"*", "-", "—"}};
  QTest::newRow("texts, .csv") << "t.csv" << Matrix{{"abc", "", "1,5"}, {"один", "99999999999", " "}, {"*", "x y", "—"}};
  QTest::newRow("empty first cell") << "first.txt" << Matrix{{"", "2"}, {"3", "4"}};
  QTest::newRow("order 1, a text") << "one.txt" << Matrix{{"abc"}};
}

// Whatever the window saves, it opens again to the same grid, cell for cell: empty and
// text cells are texts until "Принять настройки" and "Расчёт" check them.
void TFilesTest::roundTrip() {
  QFETCH(QString, name);
  QFETCH(Matrix, matrix);
  const int n = int(matrix.size());
  TypeOrder(QString::number(n));
  Click(Form1->Button1);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) Form1->StringGrid1->SetCells(c + 1, r + 1, matrix[r][c].toStdString());
  const QString path = dir_.filePath(name);
  {
    TAnswers answers(QMessageBox::Ok, path);
    Activate();
    QTest::keyClick(Form1->StringGrid1, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(answers.Boxes, QStringList());
  }
  QVERIFY(QFile::exists(path));
  CloseWindow();
  OpenWindow();
  TModalBoxes boxes;
  Form1->OpenMatrix(path);
  QCOMPARE(boxes.Seen.size(), 0);
  QCOMPARE(MatrixBound, n + 1);
  QCOMPARE(GridMatrix(n), matrix);
  QVERIFY(!Form1->Modified());
}

// An order-0 grid has no cell to save: a message says so, and no file is written.
void TFilesTest::orderZeroIsNotSaved() {
  TypeOrder("0");
  Click(Form1->Button1);
  const QString path = dir_.filePath("zero.txt");
  TAnswers answers(QMessageBox::Ok, path);
  QVERIFY(!Form1->SaveMatrix(path));
  QCOMPARE(answers.Boxes, QStringList{"Сохранять нечего: в матрице размерности 0 нет ни одной ячейки"});
  QVERIFY(!QFile::exists(path));
  QCOMPARE(ShownTitle(), QString("Form1"));
}

void TFilesTest::openStartsANewMatrix_data() {
  QTest::addColumn<QString>("grow");  // how the order grows after the open
  QTest::newRow("OK") << "OK";
  QTest::newRow("Принять настройки") << "accept";
  QTest::newRow("a paste") << "paste";
}

// After the open of a 3 x 3 file, nothing of the 5 x 5 one before survives: growing the
// order shows empty cells, which the acceptance finds; within one matrix the cut-off
// cells still come back.
void TFilesTest::openStartsANewMatrix() {
  QFETCH(QString, grow);
  Form1->OpenMatrix(Write("five.txt", "1 2 3 4 5\n6 7 8 9 10\n11 12 13 14 15\n16 17 18 19 20\n21 22 23 24 25\n"));
  Form1->OpenMatrix(Write("three.txt", "9 8 7\n6 5 4\n3 2 1\n"));
  TAnswers answers;
  if (grow == "paste") {
    PasteAt(3, 3, "0\t0\t0\n0\t0\t0\n0\t0\t0\n");
  } else {
    TypeOrder("5");
    Click(grow == "OK" ? Form1->Button1 : Form1->BitBtn3);
  }
  QCOMPARE(MatrixBound, 6);
  const Matrix m = GridMatrix(5);
  const QStringList pasted = grow == "paste" ? QStringList{"", "", "0", "0", "0"} : QStringList(5, "");
  QCOMPARE(m[0], (QStringList{"9", "8", "7", "", ""}));
  QCOMPARE(m[1], (QStringList{"6", "5", "4", "", ""}));
  QCOMPARE(m[3], pasted);
  QCOMPARE(m[4], pasted);
  if (grow == "accept") QCOMPARE(answers.Boxes, QStringList{"В матрице заполнены не все поля"});
  // Within the new matrix "OK" with a smaller and then a larger order keeps the cells.
  TypeInto(4, 4, "44");
  TypeOrder("3");
  Click(Form1->Button1);
  TypeOrder("5");
  Click(Form1->Button1);
  QCOMPARE(CellText(4, 4), QString("44"));
}

void TFilesTest::pasteIgnoresTrailingEmptyLines_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("LF LF") << "10\t20\n\n";
  QTest::newRow("CR LF CR LF") << "10\t20\r\n\r\n";
  QTest::newRow("several empty lines") << "10\t20\n\n\n\n";
  QTest::newRow("one line end") << "10\t20\n";
  QTest::newRow("spaces, LF LF") << "10 20\n\n";
}

// A block that ends in empty lines changes its own cells only.
void TFilesTest::pasteIgnoresTrailingEmptyLines() {
  QFETCH(QString, text);
  Form1->OpenMatrix(Write("m.txt", "1 2 3\n4 5 6\n7 8 9\n"));
  PasteAt(1, 1, text);
  QCOMPARE(GridMatrix(3), (Matrix{{"10", "20", "3"}, {"4", "5", "6"}, {"7", "8", "9"}}));
  QCOMPARE(MatrixBound, 4);
}

void TFilesTest::closeUntitled_data() {
  QTest::addColumn<bool>("touched");
  QTest::addColumn<int>("answer");
  QTest::addColumn<QString>("path");  // the save dialog's answer (empty: cancelled)
  QTest::addColumn<bool>("closes");
  const int save = QMessageBox::Save, discard = QMessageBox::Discard, cancel = QMessageBox::Cancel;
  QTest::newRow("untouched: closes at once") << false << cancel << "" << true;
  QTest::newRow("cancel") << true << cancel << "" << false;
  QTest::newRow("discard") << true << discard << "" << true;
  QTest::newRow("save: the dialog cancelled") << true << save << "" << false;
  QTest::newRow("save: to a file") << true << save << "saved.txt" << true;
}

// Typed work without a file is not lost on close: the question comes, and "Сохранить"
// asks for a file; cancelling that keeps the window open.
void TFilesTest::closeUntitled() {
  QFETCH(bool, touched);
  QFETCH(int, answer);
  QFETCH(QString, path);
  QFETCH(bool, closes);
  if (touched) {
    QString block;
    for (int r = 1; r <= 5; ++r) block += QString("%1\t%2\t%3\t%4\t%5\n").arg(r).arg(r + 1).arg(r + 2).arg(r + 3).arg(r + 4);
    PasteAt(1, 1, block);
    TypeInto(2, 2, "42");
  }
  const QString file = path.isEmpty() ? QString() : dir_.filePath(path);
  TAnswers answers(static_cast<QMessageBox::StandardButton>(answer), file);
  QCOMPARE(Form1->close(), closes);
  QCOMPARE(answers.Boxes.size(), touched ? 1 : 0);
  if (touched) QCOMPARE(answers.Boxes[0], QString("Сохранить изменения?"));
  QCOMPARE(answers.Folders.size(), answer == QMessageBox::Save ? 1 : 0);
  // The pasted block fills 5 of the grid's 6 columns.
  if (!file.isEmpty()) QCOMPARE(Read(file).left(12), QByteArray("1\t2\t3\t4\t5\t\n2"));
  if (!closes) QCOMPARE(CellText(2, 2), QString("42"));
}

// After "Расчёт", choosing the other problem type ends the result as a change of a cell
// does: "Заценить" says so and leaves the cells alone; the first type chosen back does
// not bring it back.
void TFilesTest::problemTypeEndsTheResult() {
  Form1->OpenMatrix(Write("m.txt", "4 1 3\n2 0 5\n3 2 2\n"));
  QTest::mouseClick(Form1->RadioGroup1->Buttons(1), Qt::LeftButton);
  TModalBoxes boxes;
  Click(Form1->BitBtn1);
  QVERIFY(Form1->HasResult());
  QTest::mouseClick(Form1->RadioGroup1->Buttons(0), Qt::LeftButton);
  QVERIFY(!Form1->HasResult());
  const Matrix before = GridMatrix(3);
  Click(Form1->BitBtn2);
  QCOMPARE(boxes.Seen.size(), 2);
  QCOMPARE(boxes.Seen[1].Text, kNoResult);
  QCOMPARE(GridMatrix(3), before);
  QTest::mouseClick(Form1->RadioGroup1->Buttons(1), Qt::LeftButton);
  Click(Form1->BitBtn2);
  QCOMPARE(boxes.Seen.size(), 3);
  QCOMPARE(boxes.Seen[2].Text, kNoResult);
}

// Ctrl+S writes the grid's file without a dialog; "Сохранить как…" (the platform's key,
// also in the menu) always asks, and the grid then belongs to the new file.
void TFilesTest::saveInPlace() {
  const QString path = Write("m.txt", "1\t2\n3\t4\n");
  Form1->OpenMatrix(path);
  TypeInto(2, 2, "40");
  QCOMPARE(ShownTitle(), QString("Form1 — m.txt*"));
  {
    TAnswers answers;
    Activate();
    QTest::keyClick(Form1->StringGrid1, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(answers.Folders.isEmpty());
  }
  QCOMPARE(Read(path), QByteArray("1\t2\n3\t40\n"));
  QCOMPARE(ShownTitle(), QString("Form1 — m.txt"));
  QAction* saveAs = Form1->Actions().SaveAs;
  QCOMPARE(saveAs->text(), QString("Сохранить как…"));
  for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::SaveAs))
    QVERIFY(saveAs->shortcuts().contains(key));
  QVERIFY(Form1->Actions().Menu().actions().contains(saveAs));
  const QString other = dir_.filePath("other.txt");
  TAnswers answers(QMessageBox::Ok, other);
  Activate();
  const QKeySequence key = saveAs->shortcut();
  QVERIFY(!key.isEmpty());
  QTest::keySequence(Form1->StringGrid1, key);
  QCOMPARE(answers.Folders.size(), 1);
  QCOMPARE(Read(other), QByteArray("1\t2\n3\t40\n"));
  QCOMPARE(ShownTitle(), QString("Form1 — other.txt"));
}

// Every save dialog starts in the folder of the grid's file, else in that of the last
// file used.
void TFilesTest::dialogsStartAtTheFile() {
  QTemporaryDir other;
  QFile file(other.filePath("m.txt"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("1 2\n3 4\n");
  file.close();
  Form1->OpenMatrix(file.fileName());
  const QString folder = QFileInfo(file.fileName()).absolutePath();
  {
    TAnswers answers;
    Form1->Actions().SaveAs->trigger();
    QCOMPARE(answers.Folders, QStringList{folder});
  }
  // A new window without a file: the last file used.
  CloseWindow();
  Application->CreateForm(Form1);
  Form1->Actions().DialogOptions = QFileDialog::DontUseNativeDialog;
  Form1->show();
  PasteAt(1, 1, "5");
  TAnswers answers(QMessageBox::Discard);
  Form1->Actions().Save->trigger();
  Form1->Actions().Open->trigger();  // after the question about the pasted 5
  QCOMPARE(answers.Boxes, QStringList{"Сохранить изменения?"});
  QCOMPARE(answers.Folders, (QStringList{folder, folder}));
}

// The report's shortcut is none of the platform's standard keys (Ctrl+Shift+S is "save
// as"), and no two actions of the window share a key.
void TFilesTest::reportShortcutClashesWithNoStandardKey() {
  const QKeySequence report = Form1->Report().Action->shortcut();
  QVERIFY(!report.isEmpty());
  for (int key = QKeySequence::HelpContents; key <= QKeySequence::Cancel; ++key) {
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(static_cast<QKeySequence::StandardKey>(key));
    QVERIFY2(!bindings.contains(report), qPrintable(QString("standard key %1").arg(key)));
  }
  QList<QKeySequence> seen;
  for (QAction* a : Form1->findChildren<QAction*>()) {
    for (const QKeySequence& k : a->shortcuts()) {
      QVERIFY2(!seen.contains(k), qPrintable(k.toString()));
      seen << k;
    }
  }
}

// The window cannot shrink below what shows every control, and it opens within the
// screen's available area.
void TFilesTest::controlsInSight() {
  const QSize least = Form1->minimumSize();
  for (QWidget* child : Form1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!child->isVisible()) continue;
    QVERIFY2(child->geometry().right() < least.width() && child->geometry().bottom() < least.height(),
             qPrintable(child->objectName()));
  }
  Form1->resize(250, 200);
  QVERIFY(Form1->width() >= least.width() && Form1->height() >= least.height());
  const QRect area = Form1->screen()->availableGeometry();
  QVERIFY(area.contains(QRect(Form1->pos(), Form1->size())));
}

// A number longer than its column shows whole in a tooltip; a text that fits shows none.
void TFilesTest::longTextInATooltip() {
  TStringGrid* g = Form1->StringGrid1;
  g->SetCells(2, 1, "2147483647");
  g->SetCells(3, 1, "5");
  auto tipAt = [g](int col, int row) {
    QToolTip::hideText();
    const QRect cell = g->visualRect(g->Model().index(row - 1, col - 1));
    QHelpEvent help(QEvent::ToolTip, cell.center(), g->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(g->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  QCOMPARE(tipAt(3, 1), QString());
  QCOMPARE(tipAt(2, 1), QString("2147483647"));
}

WINDOW_TEST_MAIN(TFilesTest)
#include "tst_files.moc"
