// The window's commands driven as a user drives them: keys into the order box, matrices
// typed through the cell editor or pasted, clicks on the buttons, and the boxes read.
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

#include "ModalBoxes.h"
#include "WindowFixture.h"

using Cells = QList<QPoint>;        // (column, row)

namespace {

// A closed box may leave no window active; the user's next keys go to the main window.
void Activate() {
  if (QApplication::activeWindow() != Form1) QApplication::setActiveWindow(Form1);
}

// Replaces the order box's text as a user does: select all, then type.
void TypeOrder(const QString& digits) {
  // The window has to be active before setFocus, because Qt gives keyboard focus only within the
  // active window and a box closed earlier may have left none active.
  Activate();
  TEdit* edit = Form1->Edit1;
  edit->setFocus();
  // With an empty argument the box ends up empty, which the "emptied" and "pasted" rows of
  // refusedOrders rely on.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, digits);
}

// Brings text into the box that typing cannot, since keyFilter shows letters and the minus key
// being swallowed. It does not activate the window itself, so it is called after TypeOrder, which
// does.
void PasteOrder(const QString& text) {
  QApplication::clipboard()->setText(text);
  TEdit* edit = Form1->Edit1;
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// Types each cell through the cell editor: the first key opens it, Enter closes it.
void TypeMatrix(const Matrix& m) {
  // The loop below sends keys to QApplication::focusWidget(), which is null while no window of the
  // program is active.
  Activate();
  TStringGrid* grid = Form1->StringGrid1;
  grid->setFocus();
  for (int r = 0; r < m.size(); ++r) {
    for (int c = 0; c < m[r].size(); ++c) {
      grid->SetCurrentCell(c + 1, r + 1);
      // The focus widget is asked for again at each character: the first one goes to the grid,
      // which opens the editor, and the rest must go to that editor. The texts need at least one
      // character, or no editor would be open when Return is sent.
      for (QChar ch : m[r][c]) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QCoreApplication::processEvents();  // the editor closes through a queued call
    }
  }
}

// Sets the texts directly, without the editor or the keyboard, so it needs no focus. With n = 0
// the loops do not run and the grid stays as it was.
void FillCells(int n, const QString& text) {
  for (int c = 1; c <= n; ++c)
    for (int r = 1; r <= n; ++r) Form1->StringGrid1->SetCells(c, r, text.toStdString());
}

// Goes down column 1, then column 2 and so on. Lists of expected stars must be in that order,
// because calculation compares them as lists: {1, 2}, {2, 3}, {3, 1} means row 2 of column 1, row
// 3 of column 2, row 1 of column 3.
Cells Stars(int n) {
  Cells stars;
  for (int c = 1; c <= n; ++c)
    for (int r = 1; r <= n; ++r)
      if (CellText(c, r) == "*") stars << QPoint(c, r);
  return stars;
}

// Everything "OK" and "Принять настройки" may change, to see that nothing did.
struct TSettings {
  // Bound is one more than the order, since the header row and column count as index 0: order 6
  // gives a Bound, Cols and Rows of 7.
  int Bound, Cols, Rows, FixedCols, FixedRows;
  bool Calculate, Display;
  QString Order;
  // The defaulted comparison goes through the members one by one, so a member added here is
  // compared without further work, but Settings() must fill it at the same position.
  bool operator==(const TSettings&) const = default;
};
TSettings Settings() {
  TStringGrid* g = Form1->StringGrid1;
  return {MatrixBound, g->ColCount(), g->RowCount(), g->FixedCols(), g->FixedRows(),
          Form1->BitBtn1->Enabled(), Form1->BitBtn2->Enabled(),
          QString::fromStdString(Form1->Edit1->Text())};
}

// Shown for a text that converts to an integer outside the range, whichever of the two buttons was
// clicked. A text that does not convert gets the error box with the conversion message instead.
const QString kRange = "Размерность матрицы должна быть от 0 до 200";
// Belongs to the accept button with an empty box. "OK" with an empty box ends in the conversion
// error.
const QString kNoOrder = "Не заполнена размерность матрицы";
const QString kNotAll = "В матрице заполнены не все поля";

}  // namespace

// QtTest runs the private slots as tests, taking the rows for a test from the slot of the same
// name with _data. init and cleanup run around each row, not just around each function, so a row
// never sees the grid, matrices or settings another row left behind.
class TCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { OpenWindow(); }
  void cleanup() { CloseWindow(); }

  void keyFilter_data();
  void keyFilter();
  void refusedOrders_data();
  void refusedOrders();
  void okShrinksAndGrowsBack();
  void orderZeroDropsTheHeader();
  void acceptance_data();
  void acceptance();
  void calculation_data();
  void calculation();
  void calculationStopsAtTextThatIsNoNumber();
  void calculationAfterDisplayStopsAtStar();
  void displayWithoutResult_data();
  void displayWithoutResult();
  void order200PastedAndSolved();
  void paste_data();
  void paste();
  void pasteGrowsTheOrder_data();
  void pasteGrowsTheOrder();
  void pasteWithoutHeaderKeepsRowAndColumnZero();
  void copyBack();
};

void TCommandsTest::keyFilter_data() {
  QTest::addColumn<QTestEventList>("keys");
  // These characters are sent with Qt::Key_unknown, so the text of the event is all that tells the
  // filter what was typed.
  QTest::addColumn<QString>("cyrillic");  // typed after the keys, one character each
  QTest::addColumn<QString>("composed");  // then committed by an input method (dead keys)
  QTest::addColumn<QString>("text");      // the box held "6", cursor at the end
  auto keys = [](const QString& s) { QTestEventList l; l.addKeyClicks(s); return l; };
  auto key = [](Qt::Key k) { QTestEventList l; l.addKeyClick(k); return l; };
  QTest::newRow("digits go in") << keys("0123456789") << "" << "" << "60123456789";
  QTest::newRow("latin letters swallowed") << keys("aZx") << "" << "" << "6";
  QTest::newRow("minus and plus swallowed") << keys("-+") << "" << "" << "6";
  QTest::newRow("space swallowed") << keys(" ") << "" << "" << "6";
  QTest::newRow("Enter swallowed") << key(Qt::Key_Return) << "" << "" << "6";
  QTest::newRow("cyrillic swallowed") << QTestEventList() << "жЯё" << "" << "6";
  QTest::newRow("composed letters swallowed") << QTestEventList() << "" << "éü^" << "6";
  // The input method commits the three characters as one string. The expected "642" shows that the
  // unwanted character is dropped by itself and the digits around it still go in after the "6".
  QTest::newRow("composed digits go in") << QTestEventList() << "" << "4é2" << "642";
  QTest::newRow("Backspace deletes") << key(Qt::Key_Backspace) << "" << "" << "";
  // Home puts the cursor before the "6" and Delete removes it, so an empty text proves that both
  // keys got through.
  QTestEventList homeDelete;
  homeDelete.addKeyClick(Qt::Key_Home);
  homeDelete.addKeyClick(Qt::Key_Delete);
  QTest::newRow("Home and Delete work") << homeDelete << "" << "" << "";
  // Left moves before the "6", so the typed 0 lands in front. The box keeps "06" as text; the
  // acceptance row "order 06 is 6" covers how it is then read.
  QTestEventList leading;
  leading.addKeyClick(Qt::Key_Left);
  leading.addKeyClicks("0");
  QTest::newRow("leading zero before the cursor") << leading << "" << "" << "06";
}

void TCommandsTest::keyFilter() {
  QFETCH(QTestEventList, keys);
  QFETCH(QString, cyrillic);
  QFETCH(QString, composed);
  QFETCH(QString, text);
  TEdit* edit = Form1->Edit1;
  edit->setFocus();
  // Puts the cursor behind the "6" without selecting anything. With the text selected, the first
  // digit would replace the "6" and the expected texts would not hold.
  edit->end(false);
  keys.simulate(edit);
  for (QChar ch : cyrillic)
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  if (!composed.isEmpty()) {
    // A commit from an input method reaches the widget as its own event and not as a key press, so
    // a filter that looked at key presses alone would let these letters in.
    QInputMethodEvent commit;
    commit.setCommitString(composed);
    QApplication::sendEvent(edit, &commit);
  }
  QCOMPARE(edit->text(), text);
}

// An order box that does not hold an order of 0 to 200 changes nothing.
void TCommandsTest::refusedOrders_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("pasted");
  QTest::addColumn<bool>("accept");  // "Принять настройки" rather than "OK"
  QTest::addColumn<QString>("box");
  QTest::addColumn<int>("icon");
  // The icon tells the two kinds of refusal apart: a plain message has none, while a failed
  // conversion to an integer is reported with the critical icon.
  const int none = QMessageBox::NoIcon, stop = QMessageBox::Critical;
  QTest::newRow("201 typed, OK") << "201" << "" << false << kRange << none;
  QTest::newRow("201 typed, accept") << "201" << "" << true << kRange << none;
  QTest::newRow("-1 pasted, OK") << "" << "-1" << false << kRange << none;
  QTest::newRow("-1 pasted, accept") << "" << "-1" << true << kRange << none;
  // 2147483647 is the largest 32-bit integer, so it converts and is refused by the range. The next
  // row is one higher, no longer converts, and gets the error box.
  QTest::newRow("largest integer, OK") << "2147483647" << "" << false << kRange << none;
  QTest::newRow("beyond 32 bits, OK") << "2147483648" << "" << false
                                      << "'2147483648' is not a valid integer value." << stop;
  QTest::newRow("letters pasted, accept") << "" << "abc" << true
                                          << "'abc' is not a valid integer value." << stop;
  // The two rows with an empty box differ only in the button, yet expect different boxes: "OK"
  // tries to convert the empty text, while accepting reports the missing order.
  QTest::newRow("emptied, OK: the error box for the empty text")
      << "" << "" << false << "'' is not a valid integer value." << stop;
  QTest::newRow("emptied, accept: the message") << "" << "" << true << kNoOrder << none;
}

void TCommandsTest::refusedOrders() {
  QFETCH(QString, typed);
  QFETCH(QString, pasted);
  QFETCH(bool, accept);
  QFETCH(QString, box);
  QFETCH(int, icon);
  // The grid must be completely filled for the acceptance to succeed and enable the buttons. Only
  // then can the comparison of settings below show a refusal that wrongly disables them.
  FillCells(6, "1");
  Click(Form1->BitBtn3);  // accepted once: the buttons must stay usable too
  QVERIFY(Form1->BitBtn1->Enabled());
  TypeOrder(typed);
  // A row fills either typed or pasted, never both. For a pasted row TypeOrder has just emptied
  // the box.
  if (!pasted.isEmpty()) PasteOrder(pasted);
  // Taken after the box was changed and before the click, so the refused text is part of the
  // snapshot and must still stand in the box afterwards.
  const TSettings before = Settings();
  QCOMPARE(before.Order, typed + pasted);
  // Has to exist before the click, because the box is modal and the click does not return until it
  // is closed. What was shown is read from Seen afterwards.
  TModalBoxes boxes;
  // Both branches of the conditional need one common pointer type, which the cast to the shared
  // base class supplies.
  Click(accept ? static_cast<QAbstractButton*>(Form1->BitBtn3) : Form1->Button1);
  QCOMPARE(boxes.Seen.size(), 1);
  QCOMPARE(boxes.Seen[0].Text, box);
  QCOMPARE(int(boxes.Seen[0].Icon), icon);
  QCOMPARE(boxes.Seen[0].Title, Application->Title());
  QVERIFY(Settings() == before);
  QCOMPARE(CellText(6, 6), QString("1"));
}

// Each cell is given its own column and row as text, so a cell that moved or was lost while the
// grid shrank and grew would be noticed.
void TCommandsTest::okShrinksAndGrowsBack() {
  for (int c = 1; c <= 6; ++c)
    for (int r = 1; r <= 6; ++r)
      Form1->StringGrid1->SetCells(c, r, QString("%1,%2").arg(c).arg(r).toStdString());
  TModalBoxes boxes;
  TypeOrder("3");
  Click(Form1->Button1);
  QCOMPARE(MatrixBound, 4);
  QCOMPARE(Form1->StringGrid1->ColCount(), 4);
  QCOMPARE(Form1->StringGrid1->RowCount(), 4);
  // The model leaves out the fixed row and column and counts from 0, so index(2, 2) is the grid's
  // cell (3, 3).
  QCOMPARE(Form1->StringGrid1->Model().index(2, 2).data().toString(), QString("3,3"));
  TypeOrder("6");
  Click(Form1->Button1);
  QCOMPARE(MatrixBound, 7);
  // Column 6 and row 6 were outside the grid at order 3. Their texts coming back shows that
  // shrinking hides cells without clearing them.
  QCOMPARE(Form1->StringGrid1->Model().index(5, 5).data().toString(), QString("6,6"));
  // The model takes the row first and Cells takes the column first: row 0, column 5 is the cell in
  // column 6, row 1. The equal indices checked above could not reveal a swap.
  QCOMPARE(Form1->StringGrid1->Model().index(0, 5).data().toString(), QString("6,1"));
  QList<int> widths;
  for (int c = 0; c < 7; ++c) widths << Form1->StringGrid1->ColWidths(c);
  // Columns 4 to 6 were dropped at order 3 and come back with width 64. Column 1 stayed in the
  // grid throughout and keeps its 70.
  QCOMPARE(widths, (QList<int>{64, 70, 64, 64, 64, 64, 64}));
  // "OK" sets the size and nothing more; calculating stays disabled until the matrix has been
  // accepted.
  QVERIFY(!Form1->BitBtn1->Enabled());
  QVERIFY(boxes.Seen.isEmpty());
}

void TCommandsTest::orderZeroDropsTheHeader() {
  TModalBoxes boxes;
  TypeOrder("0");
  Click(Form1->Button1);
  QCOMPARE(MatrixBound, 1);
  TStringGrid* g = Form1->StringGrid1;
  QCOMPARE(g->ColCount(), 1);
  QCOMPARE(g->FixedCols(), 0);
  QCOMPARE(g->FixedRows(), 0);
  // At order 0 there are no cells from 1 to the order, so the check for empty cells finds none and
  // the acceptance succeeds.
  Click(Form1->BitBtn3);
  QVERIFY(boxes.Seen.isEmpty());
  QVERIFY(Form1->BitBtn1->Enabled());
  QVERIFY(Form1->BitBtn2->Enabled());
  // Text that is no number, put where order 0 leaves the one remaining cell. The calculation must
  // not read row or column 0, or it would stop here with a conversion error.
  g->SetCells(0, 0, "x");
  Click(Form1->BitBtn1);
  QCOMPARE(boxes.Seen.size(), 1);
  QCOMPARE(boxes.Seen[0].Text, QString("Результат: 0"));
  QCOMPARE(boxes.Seen[0].Icon, QMessageBox::NoIcon);
  Click(Form1->BitBtn2);  // nothing to write
  QCOMPARE(boxes.Seen.size(), 1);
  QCOMPARE(CellText(0, 0), QString("x"));
  TypeOrder("3");
  Click(Form1->Button1);
  QCOMPARE(g->ColCount(), 4);
  // Growing again does not bring the fixed row and column back, so from here on the grid shows row
  // 0 and column 0 as ordinary cells.
  QCOMPARE(g->FixedCols(), 0);
  QCOMPARE(g->FixedRows(), 0);
  // Column 1 was dropped at order 0 and returns with width 64, unlike in okShrinksAndGrowsBack,
  // where it survived with 70.
  for (int c = 0; c < 4; ++c) QCOMPARE(g->ColWidths(c), 64);
  // Without fixed cells the model starts at the grid's own cell (0, 0), so the same index(0, 0)
  // now means another cell than it did with a header.
  QCOMPARE(g->Model().index(0, 0).data().toString(), QString("x"));
  // Row 0 and column 0 are editable now, but the commands still use 1..3 only.
  FillCells(3, "2");
  // Any choice of one cell per row and column adds up to 2 + 2 + 2 = 6, so it does not matter
  // whether maximum or minimum is selected. The buttons are still enabled from the acceptance at
  // order 0.
  Click(Form1->BitBtn1);
  QCOMPARE(boxes.Seen.last().Text, QString("Результат: 6"));
  QCOMPARE(CellText(0, 0), QString("x"));
}

void TCommandsTest::acceptance_data() {
  QTest::addColumn<int>("filled");    // cells 1..filled filled with "7" before
  // Cells are given as (column, row), so {4, 6} is row 6 of column 4.
  QTest::addColumn<Cells>("emptied");
  QTest::addColumn<bool>("acceptedBefore");
  QTest::addColumn<QString>("order");
  QTest::addColumn<bool>("complains");
  QTest::addColumn<bool>("usable");
  QTest::addColumn<int>("bound");
  QTest::newRow("untouched grid") << 0 << Cells{} << false << "6" << true << false << 7;
  QTest::newRow("all 36 filled") << 6 << Cells{} << false << "6" << false << true << 7;
  QTest::newRow("order 06 is 6") << 6 << Cells{} << false << "06" << false << true << 7;
  QTest::newRow("one empty cell in column 4")
      << 6 << Cells{{4, 6}} << false << "6" << true << false << 7;
  // The emptied cells (4, 4) and (6, 6) lie outside columns and rows 1 to 3, so they must not
  // cause a complaint.
  QTest::newRow("order 3 checks only its 9 cells")
      << 6 << Cells{{4, 4}, {6, 6}} << false << "3" << false << true << 4;
  // The size is applied before the cells are checked. Row 4 and column 4 are empty, so the
  // acceptance fails, yet the bound has already become 5 and is not taken back.
  QTest::newRow("3 x 3 filled, order 4: the new size stays")
      << 3 << Cells{} << false << "4" << true << false << 5;
  // Buttons enabled by an earlier acceptance remain so after a failed one, which is why this row
  // both complains and is usable.
  QTest::newRow("a failed acceptance greys nothing")
      << 6 << Cells{{1, 1}} << true << "6" << true << true << 7;
}

void TCommandsTest::acceptance() {
  QFETCH(int, filled);
  QFETCH(Cells, emptied);
  QFETCH(bool, acceptedBefore);
  QFETCH(QString, order);
  QFETCH(bool, complains);
  QFETCH(bool, usable);
  QFETCH(int, bound);
  FillCells(filled, "7");
  // Runs while the matrix is still full, so it succeeds and shows no box. The cells are emptied
  // afterwards, so that the second acceptance is the one that fails.
  if (acceptedBefore) Click(Form1->BitBtn3);
  for (QPoint p : emptied) Form1->StringGrid1->SetCells(p.x(), p.y(), "");
  TypeOrder(order);
  TModalBoxes boxes;
  Click(Form1->BitBtn3);
  QCOMPARE(boxes.Seen.size(), complains ? 1 : 0);
  if (complains) {
    QCOMPARE(boxes.Seen[0].Text, kNotAll);
    QCOMPARE(boxes.Seen[0].Icon, QMessageBox::NoIcon);
  }
  QCOMPARE(Form1->BitBtn1->Enabled(), usable);
  QCOMPARE(Form1->BitBtn2->Enabled(), usable);
  QCOMPARE(MatrixBound, bound);
  QCOMPARE(Form1->StringGrid1->ColCount(), bound);
  QCOMPARE(Form1->StringGrid1->RowCount(), bound);
}

void TCommandsTest::calculation_data() {
  QTest::addColumn<Matrix>("matrix");
  QTest::addColumn<bool>("maximum");
  QTest::addColumn<QString>("result");
  QTest::addColumn<Matrix>("display");  // empty: only the stars are checked
  // Left empty where several assignments reach the same total. Such a row checks the total and
  // that the stars form a valid assignment, but not which one is chosen.
  QTest::addColumn<Cells>("stars");
  // The row minimums 1, 0 and 3 are subtracted, then the minimum 1 of column 2, which gives 1 3 0
  // / 0 1 7 / 0 0 3. Three zeros can be starred without a conflict, and the entries there add up
  // to 1 + 0 + 4 = 5.
  QTest::newRow("lone zeros starred at once, minimum")
      << Matrix{{"2", "5", "1"}, {"0", "2", "7"}, {"3", "4", "6"}} << false << "Результат: 5"
      << Matrix{{"1", "3", "*"}, {"*", "1", "7"}, {"0", "*", "3"}} << Cells{{1, 2}, {2, 3}, {3, 1}};
  // Subtracting row and column minimums leaves 0 0 0 / 0 1 2 / 0 2 4, where row 1 and column 1
  // cover the zeros. The smallest uncovered entry, 1, is subtracted from the uncovered cells and
  // added at the crossing (1, 1), giving the display; the total is 3 + 4 + 3 = 10.
  QTest::newRow("one adjustment, minimum")
      << Matrix{{"1", "2", "3"}, {"2", "4", "6"}, {"3", "6", "9"}} << false << "Результат: 10"
      << Matrix{{"1", "0", "*"}, {"0", "*", "1"}, {"*", "1", "3"}} << Cells{{1, 3}, {2, 2}, {3, 1}};
  // For a maximum each entry is subtracted from the largest in its row: 0 3 1 / 3 5 0 / 0 1 1.
  // Taking 1 off column 2 gives the display, and the total is 4 + 5 + 2 = 11.
  QTest::newRow("maximum, the group untouched")
      << Matrix{{"4", "1", "3"}, {"2", "0", "5"}, {"3", "2", "2"}} << true << "Результат: 11"
      << Matrix{{"*", "2", "1"}, {"3", "4", "*"}, {"0", "*", "1"}} << Cells{{1, 1}, {2, 3}, {3, 2}};
  QTest::newRow("the same matrix, minimum")
      << Matrix{{"4", "1", "3"}, {"2", "0", "5"}, {"3", "2", "2"}} << false << "Результат: 5"
      << Matrix{} << Cells{{1, 2}, {2, 1}, {3, 3}};
  QTest::newRow("negative entries, minimum")
      << Matrix{{"-1", "3"}, {"2", "-5"}} << false << "Результат: -6" << Matrix{} << Cells{{1, 1}, {2, 2}};
  QTest::newRow("negative entries, maximum")
      << Matrix{{"-1", "3"}, {"2", "-5"}} << true << "Результат: 5" << Matrix{} << Cells{{1, 2}, {2, 1}};
  QTest::newRow("order 1, minimum") << Matrix{{"5"}} << false << "Результат: 5" << Matrix{{"*"}}
                                    << Cells{{1, 1}};
  QTest::newRow("order 1, maximum") << Matrix{{"5"}} << true << "Результат: 5" << Matrix{{"*"}}
                                    << Cells{{1, 1}};
  // The entries read as 16, 1, 7 and 2. The diagonal costs 16 + 2 = 18 and the other pair 1 + 7 =
  // 8, so the second is starred.
  QTest::newRow("hexadecimal and leading zeros as typed")
      << Matrix{{"$10", "0x1"}, {"007", "+2"}} << false << "Результат: 8" << Matrix{}
      << Cells{{1, 2}, {2, 1}};
  // The total is 2 × 2147483647, which does not fit 32 bits although each entry does; the sum
  // needs a wider type.
  QTest::newRow("total above 2147483647 shown exactly")
      << Matrix{{"2147483647", "0"}, {"0", "2147483647"}} << true << "Результат: 4294967294"
      << Matrix{} << Cells{{1, 1}, {2, 2}};
  QTest::newRow("total below -2147483648 shown exactly")
      << Matrix{{"-2147483648", "0"}, {"0", "-2147483648"}} << false << "Результат: -4294967296"
      << Matrix{} << Cells{{1, 1}, {2, 2}};
  QTest::newRow("all entries equal")
      << Matrix{{"3", "3", "3"}, {"3", "3", "3"}, {"3", "3", "3"}} << false << "Результат: 9"
      << Matrix{} << Cells{};
  QTest::newRow("competing zeros in a 2 x 2 block")
      << Matrix{{"1", "1", "5"}, {"1", "1", "5"}, {"5", "5", "1"}} << false << "Результат: 3"
      << Matrix{} << Cells{};
  // Several assignments cost 7, for example the diagonal 0 + 0 + 4 + 3, or columns 3, 1, 2, 4 for
  // rows 1 to 4 with 1 + 0 + 3 + 3, so no stars are listed.
  QTest::newRow("adjustment amount 0, minimum")
      << Matrix{{"0", "1", "1", "1"}, {"0", "0", "1", "5"}, {"4", "3", "4", "5"}, {"5", "4", "3", "3"}}
      << false << "Результат: 7" << Matrix{} << Cells{};
}

void TCommandsTest::calculation() {
  QFETCH(Matrix, matrix);
  QFETCH(bool, maximum);
  QFETCH(QString, result);
  QFETCH(Matrix, display);
  QFETCH(Cells, stars);
  const int n = int(matrix.size());
  TModalBoxes boxes;
  TypeOrder(QString::number(n));
  Click(Form1->Button1);
  TypeMatrix(matrix);
  // Makes sure that the keys arrived in the right cells before anything is computed from them.
  QCOMPARE(GridMatrix(n), matrix);
  Click(Form1->BitBtn3);
  QVERIFY(Form1->BitBtn1->Enabled());
  // The group starts on button 0, the maximum, and button 1 is the minimum. The maximum rows leave
  // it untouched and so cover the starting choice too.
  if (!maximum) Click(Form1->RadioGroup1->Buttons(1));
  QCOMPARE(Form1->RadioGroup1->Buttons(0)->Checked(), maximum);
  Click(Form1->BitBtn1);
  QCOMPARE(boxes.Seen.size(), 1);
  QCOMPARE(boxes.Seen[0].Text, result);
  QCOMPARE(boxes.Seen[0].Icon, QMessageBox::NoIcon);
  QCOMPARE(boxes.Seen[0].Title, Application->Title());
  QCOMPARE(boxes.Seen[0].Buttons.size(), 1);
  Click(Form1->BitBtn2);
  if (!display.isEmpty()) QCOMPARE(GridMatrix(n), display);
  // One star in each row and each column; the reduced matrix is never negative.
  const Cells seen = Stars(n);
  QCOMPARE(seen.size(), n);
  QSet<int> cols, rows;
  // The sets drop duplicates. With n stars, n different columns and n different rows, no row or
  // column can hold two stars or none.
  for (QPoint p : seen) cols << p.x(), rows << p.y();
  QCOMPARE(cols.size(), n);
  QCOMPARE(rows.size(), n);
  if (!stars.isEmpty()) QCOMPARE(seen, stars);
  // Read as a 64-bit number because a reduced entry can exceed 32 bits: in the row with
  // -2147483648, subtracting the row minimum from 0 leaves 2147483648.
  for (const QStringList& row : GridMatrix(n))
    for (const QString& t : row) QVERIFY(t == "*" || t.toLongLong() >= 0);
  // The display writes the same texts again; a new calculation on the typed matrix
  // gives the same result.
  Click(Form1->BitBtn2);
  QCOMPARE(Stars(n), seen);
  // The display has replaced the typed entries with reduced numbers and stars, so the matrix must
  // be typed again before it can be calculated again. The buttons are still enabled, and no new
  // acceptance is needed.
  TypeMatrix(matrix);
  Click(Form1->BitBtn1);
  QCOMPARE(boxes.Seen.last().Text, result);
}

void TCommandsTest::calculationStopsAtTextThatIsNoNumber() {
  TModalBoxes boxes;
  TypeOrder("3");
  Click(Form1->Button1);
  TypeMatrix({{"1", "2", "3"}, {"4", "abc", "6"}, {"7", "8", "9"}});
  Click(Form1->BitBtn3);
  QVERIFY(boxes.Seen.isEmpty());  // "abc" counts as filled
  Click(Form1->BitBtn1);
  QCOMPARE(boxes.Seen.size(), 1);
  QCOMPARE(boxes.Seen[0].Text, QString("'abc' is not a valid integer value."));
  QCOMPARE(boxes.Seen[0].Icon, QMessageBox::Critical);
  QCOMPARE(boxes.Seen[0].Title, Application->Title());
  // Column 1 and the top of column 2 are loaded; the failing cell and after are not.
  QCOMPARE(WorkMatrix[1][1].Value, 1);
  // Both arrays are indexed column first: [1][3] is the "7" typed in row 3 of column 1, and [1][2]
  // the "4" above it. The load runs down each column, so these are read before the "abc" at
  // [2][2].
  QCOMPARE(WorkMatrix[1][3].Value, 7);
  QCOMPARE(CostMatrix[1][2], 4);
  QCOMPARE(WorkMatrix[2][1].Value, 2);
  QCOMPARE(CostMatrix[2][1], 2);
  // OpenWindow filled the arrays with zeros, so a 0 here means that the cell was never written,
  // neither with a partial value nor by a later step of the load.
  QCOMPARE(WorkMatrix[2][2].Value, 0);
  QCOMPARE(CostMatrix[2][2], 0);
  QCOMPARE(WorkMatrix[3][1].Value, 0);
  QCOMPARE(WorkMatrix[1][1].Mark, '\0');  // no solver routine ran
  // Once the box is closed, the grid's current cell is the one that is no number.
  QCOMPARE(Form1->StringGrid1->Col(), 2);
  QCOMPARE(Form1->StringGrid1->Row(), 2);
  QCOMPARE(Form1->focusWidget(), Form1->StringGrid1);
}

void TCommandsTest::calculationAfterDisplayStopsAtStar() {
  TModalBoxes boxes;
  TypeOrder("3");
  Click(Form1->Button1);
  TypeMatrix({{"2", "5", "1"}, {"0", "2", "7"}, {"3", "4", "6"}});
  Click(Form1->BitBtn3);
  Click(Form1->RadioGroup1->Buttons(1));
  Click(Form1->BitBtn1);
  Click(Form1->BitBtn2);
  // The grid now holds the display, whose column 1 reads 1, *, 0. The load takes the 1 over the 2
  // entered before and stops at the star in row 2.
  Click(Form1->BitBtn1);
  QCOMPARE(boxes.Seen.size(), 2);
  QCOMPARE(boxes.Seen[1].Text, QString("'*' is not a valid integer value."));
  QCOMPARE(WorkMatrix[1][1].Value, 1);  // the reduced number the display wrote
  QCOMPARE(CostMatrix[1][1], 1);
  QCOMPARE(CostMatrix[1][2], 0);        // what was entered for the "*" cell
}

// "Заценить" shows the solver's matrix only while it is the result of the grid as it
// stands; otherwise it says so and every cell keeps its text, hidden ones too.
void TCommandsTest::displayWithoutResult_data() {
  // A list of steps separated by ", ", carried out in order by displayWithoutResult. A new kind of
  // step needs its own branch there, as a name that matches none is passed over without a failure.
  QTest::addColumn<QString>("before");  // what happens after the 6 x 6 grid was accepted
  QTest::addColumn<bool>("shown");
  QTest::newRow("before any calculation") << "" << false;
  QTest::newRow("after a calculation") << "calculate" << true;
  QTest::newRow("after a load that stopped at a cell that is no number")
      << "calculate, abc, calculate" << false;
  QTest::newRow("after OK with a smaller order") << "calculate, order 3" << false;
  QTest::newRow("after OK with another order and back")
      << "calculate, order 3, order 6" << false;
  // The counterpart of the row before: an "OK" that leaves the size as it is keeps the result.
  QTest::newRow("after OK with the same order") << "calculate, order 6" << true;
  QTest::newRow("after a new calculation at the new order")
      << "calculate, order 3, calculate" << true;
  // Any change of a cell but the display itself ends the result.
  QTest::newRow("after typing 100 into a cell") << "calculate, type 100" << false;
  QTest::newRow("after typing the text the cell held") << "calculate, type same" << true;
  QTest::newRow("after a paste") << "calculate, paste" << false;
  QTest::newRow("after Delete") << "calculate, delete" << false;
  QTest::newRow("after the display") << "calculate, display" << true;
  // The undo brings back the very texts the result was calculated from, yet it changes cells, and
  // that alone ends the result.
  QTest::newRow("after an undo of the display") << "calculate, display, undo" << false;
  QTest::newRow("after typing and its undo") << "calculate, type 100, undo" << false;
}

void TCommandsTest::displayWithoutResult() {
  QFETCH(QString, before);
  QFETCH(bool, shown);
  for (int c = 1; c <= 6; ++c)
    for (int r = 1; r <= 6; ++r)
      Form1->StringGrid1->SetCells(c, r, QString::number(c * r % 7 + 2).toStdString());
  Click(Form1->BitBtn3);
  TModalBoxes boxes;
  // Skipping empty parts turns the empty string of the first row into no steps at all.
  for (const QString& step : before.split(", ", Qt::SkipEmptyParts)) {
    if (step == "calculate") Click(Form1->BitBtn1);
    if (step == "abc") Form1->StringGrid1->SetCells(2, 2, "abc");
    if (step == "display") Click(Form1->BitBtn2);
    if (step.startsWith("type ")) {
      const QString text = step == "type same" ? CellText(3, 2) : step.mid(5);
      Activate();
      TStringGrid* g = Form1->StringGrid1;
      g->setFocus();
      g->SetCurrentCell(3, 2);
      QTest::keyClick(g, Qt::Key_F2);  // the editor opens on the cell's text
      // Null if F2 opened no line edit; the check below then ends the test before keys are sent to
      // a missing widget.
      QLineEdit* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      QVERIFY(editor);
      // F2 keeps the old text in the editor, so it is selected first; otherwise the new text would
      // be added to the "8" already there.
      QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(editor, text);
      QTest::keyClick(editor, Qt::Key_Return);
      QCoreApplication::processEvents();
      QCOMPARE(CellText(3, 2), text);
    }
    if (step == "paste") {
      QApplication::clipboard()->setText("5");
      Activate();
      Form1->StringGrid1->setFocus();
      Form1->StringGrid1->SetCurrentCell(4, 4);
      QTest::keyClick(Form1->StringGrid1, Qt::Key_V, Qt::ControlModifier);
    }
    if (step == "delete") {
      Activate();
      Form1->StringGrid1->setFocus();
      Form1->StringGrid1->SetCurrentCell(5, 5);
      QTest::keyClick(Form1->StringGrid1, Qt::Key_Delete);
      QCOMPARE(CellText(5, 5), QString());
    }
    if (step == "undo") {
      Activate();
      QTest::keyClick(Form1->StringGrid1, Qt::Key_Z, Qt::ControlModifier);
    }
    if (step.startsWith("order ")) {
      TypeOrder(step.mid(6));
      Click(Form1->Button1);
    }
  }
  const int n = MatrixBound - 1;
  // Reads 6 x 6 cells even when the order is now 3, so that the comparison at the end also covers
  // the hidden ones.
  const Matrix typed = GridMatrix(6);
  // Calculations among the steps have shown boxes of their own, so the display is judged by how
  // many it adds to this count.
  const int seen = int(boxes.Seen.size());
  Click(Form1->BitBtn2);
  if (shown) {
    QCOMPARE(boxes.Seen.size(), seen);
    QCOMPARE(Stars(n).size(), n);
  } else {
    QCOMPARE(boxes.Seen.size(), seen + 1);
    QCOMPARE(boxes.Seen.last().Text, QString("Нет результата расчёта: сначала нажмите «Расчёт»"));
    QCOMPARE(boxes.Seen.last().Icon, QMessageBox::NoIcon);
    QCOMPARE(GridMatrix(6), typed);
  }
}

// The largest order, pasted as a spreadsheet would copy it: ones along a permutation,
// every other entry from 10 to 999, so the least total is 200.
void TCommandsTest::order200PastedAndSolved() {
  // A fixed seed gives the same matrix on every run, so a failure can be repeated.
  QRandomGenerator random(2024);
  QList<int> permutation;
  for (int i = 1; i <= 200; ++i) permutation << i;
  std::shuffle(permutation.begin(), permutation.end(), random);
  QString text;
  for (int r = 1; r <= 200; ++r) {
    QStringList line;
    for (int c = 1; c <= 200; ++c)
      line << (permutation[r - 1] == c ? "1" : QString::number(random.bounded(10, 1000)));
    text += line.join('\t') + "\r\n";
  }
  TModalBoxes boxes;
  TypeOrder("200");
  Click(Form1->Button1);
  QCOMPARE(MatrixBound, 201);
  QApplication::clipboard()->setText(text);
  Form1->StringGrid1->setFocus();
  Form1->StringGrid1->SetCurrentCell(1, 1);
  QTest::keyClick(Form1->StringGrid1, Qt::Key_V, Qt::ControlModifier);
  // The text ends with a line break, so the split yields an empty part at index 200; the last row
  // is at index 199.
  QCOMPARE(CellText(200, 200), text.split("\r\n")[199].split('\t')[199]);
  Click(Form1->BitBtn3);
  QVERIFY(Form1->BitBtn1->Enabled());
  Click(Form1->RadioGroup1->Buttons(1));
  Click(Form1->BitBtn1);
  QCOMPARE(boxes.Seen.size(), 1);
  QCOMPARE(boxes.Seen[0].Text, QString("Результат: 200"));
  Click(Form1->BitBtn2);
  for (int r = 1; r <= 200; ++r) QCOMPARE(CellText(permutation[r - 1], r), QString("*"));
}

void TCommandsTest::paste_data() {
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QPoint>("from");
  QTest::addColumn<Matrix>("grid");  // the 6 x 6 matrix afterwards ("" where empty)
  const QStringList e(6, "");
  auto twoByTwo = Matrix{{"1", "2", "", "", "", ""}, {"3", "4", "", "", "", ""}, e, e, e, e};
  QTest::newRow("tabs") << "1\t2\n3\t4\n" << QPoint(1, 1) << twoByTwo;
  QTest::newRow("spreadsheet line ends") << "1\t2\r\n3\t4\r\n" << QPoint(1, 1) << twoByTwo;
  QTest::newRow("semicolons") << "1;2\n3;4" << QPoint(1, 1) << twoByTwo;
  QTest::newRow("commas") << "1,2\n3,4" << QPoint(1, 1) << twoByTwo;
  // Spaces separate only in runs: three in a row make one gap, and those at the start or end of a
  // line produce no empty cells.
  QTest::newRow("runs of spaces") << "  1   2\n3 4  " << QPoint(1, 1) << twoByTwo;
  // Here the semicolon separates, so spaces remain part of the pieces " a" and "b c". The second
  // line starts with an empty piece, which takes column 5 and moves "x" to column 6.
  QTest::newRow("pieces kept as they stand, from the current cell")
      << " a;b c\n;x" << QPoint(5, 1)
      << Matrix{{"", "", "", "", " a", "b c"}, {"", "", "", "", "", "x"}, e, e, e, e};
  QTest::newRow("block that just fits")
      << "1 2\n4 5" << QPoint(5, 5)
      << Matrix{e, e, e, e, {"", "", "", "", "1", "2"}, {"", "", "", "", "4", "5"}};
}

void TCommandsTest::paste() {
  QFETCH(QString, clipboard);
  QFETCH(QPoint, from);
  QFETCH(Matrix, grid);
  const TSettings before = Settings();
  QApplication::clipboard()->setText(clipboard);
  TStringGrid* g = Form1->StringGrid1;
  g->setFocus();
  g->SetCurrentCell(from.x(), from.y());
  QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(GridMatrix(6), grid);
  // Index 7 lies just beyond the 6 x 6 matrix, so the loop goes round the whole border and would
  // notice a piece written one cell too far.
  for (int i = 0; i <= 7; ++i) {
    QCOMPARE(CellText(i, 0), QString());  // header row, header column and the
    QCOMPARE(CellText(0, i), QString());  // hidden cells beyond the matrix
    QCOMPARE(CellText(i, 7), QString());
    QCOMPARE(CellText(7, i), QString());
  }
  QVERIFY(Settings() == before);
  QCOMPARE(QApplication::focusWidget(), g);  // no editor opened on the "V"
}

// A block that does not fit from the current cell grows the order as "OK" with the
// order it needs would; beyond 200 a message with the block's size, its place and the
// order it needs, and nothing changes. A result no longer belongs to the pasted grid.
void TCommandsTest::pasteGrowsTheOrder_data() {
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QPoint>("from");
  // The order needed is the current column plus the block's width minus 1, or the same with row
  // and height, whichever is larger: from 5, a width of 3 needs 7, 196 needs 200 and 197 needs
  // 201.
  QTest::addColumn<int>("order");  // afterwards; 6 when the paste is refused
  QTest::addColumn<QPoint>("last");  // the cell that gets the block's last text
  // Numbers the cells row by row from 1, so the last text equals rows times columns and identifies
  // the block's far corner. The line break at the end must not count as a further row.
  auto block = [](int rows, int cols) {
    QString text;
    for (int r = 0; r < rows; ++r) {
      QStringList line;
      for (int c = 0; c < cols; ++c) line << QString::number(r * cols + c + 1);
      text += line.join('\t') + '\n';
    }
    return text;
  };
  QTest::newRow("3 x 3 from column 5, row 5: order 7") << block(3, 3) << QPoint(5, 5) << 7 << QPoint(7, 7);
  QTest::newRow("one row too wide: order 7") << block(1, 7) << QPoint(1, 1) << 7 << QPoint(7, 1);
  QTest::newRow("one column too tall: order 8") << block(8, 1) << QPoint(1, 1) << 8 << QPoint(1, 8);
  QTest::newRow("up to order 200") << block(196, 196) << QPoint(5, 5) << 200 << QPoint(200, 200);
  // QPoint(0, 0) marks the refusal: pasteGrowsTheOrder tests it with isNull, and no paste target
  // lies there, since rows and columns of the matrix start at 1.
  QTest::newRow("order 201 refused") << block(197, 1) << QPoint(1, 5) << 6 << QPoint(0, 0);
  QTest::newRow("fits: the order stays") << block(2, 2) << QPoint(5, 5) << 6 << QPoint(6, 6);
}

void TCommandsTest::pasteGrowsTheOrder() {
  QFETCH(QString, clipboard);
  QFETCH(QPoint, from);
  QFETCH(int, order);
  QFETCH(QPoint, last);
  FillCells(6, "1");
  Click(Form1->BitBtn3);
  TModalBoxes boxes;
  // Leaves a result in place, so that the last check can tell a paste that ended it from a refused
  // one that did not. It also accounts for the first box in the counts below.
  Click(Form1->BitBtn1);
  QVERIFY(Form1->HasResult());
  QApplication::clipboard()->setText(clipboard);
  TStringGrid* g = Form1->StringGrid1;
  Activate();
  g->setFocus();
  g->SetCurrentCell(from.x(), from.y());
  QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(MatrixBound, order + 1);
  QCOMPARE(g->ColCount(), order + 1);
  QCOMPARE(g->RowCount(), order + 1);
  QCOMPARE(Form1->Edit1->text(), QString::number(order));
  const bool refused = last.isNull();
  QCOMPARE(boxes.Seen.size(), refused ? 2 : 1);
  if (refused) {
    // The block's size, where it was put, the order it would need.
    QCOMPARE(boxes.Seen.last().Text,
             QString("Вставляемый блок 197 × 1 (строк × столбцов) от строки 5, столбца 1 "
                     "требует размерности 201, а размерность матрицы должна быть от 0 до 200"));
    QCOMPARE(GridMatrix(6), Matrix(6, QStringList(6, "1")));
    QCOMPARE(CellText(1, 7), QString());
  } else {
    // Drops the empty part behind the final line break, so that last() is the block's last row.
    const QStringList lines = clipboard.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(CellText(from.x(), from.y()), QString("1"));
    QCOMPARE(CellText(last.x(), last.y()), lines.last().split('\t').last());
    QCOMPARE(QApplication::focusWidget(), g);  // no editor opened on the "V"
  }
  QCOMPARE(Form1->HasResult(), refused);  // any paste changes the grid's cells
}

// After order 0 the header is gone for good; a paste still fills only columns and
// rows 1..N.
void TCommandsTest::pasteWithoutHeaderKeepsRowAndColumnZero() {
  TypeOrder("0");
  Click(Form1->Button1);
  TypeOrder("3");
  Click(Form1->Button1);
  TStringGrid* g = Form1->StringGrid1;
  QCOMPARE(g->FixedCols(), 0);
  QApplication::clipboard()->setText("a b c d\ne f g h\ni j k l\n");
  Activate();
  g->setFocus();
  // Possible only because the header is gone; with a fixed row and column the cell (0, 0) could
  // not be a paste's starting point.
  g->SetCurrentCell(0, 0);
  QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
  // The block keeps its position: "a b c d" falls on row 0 and "e" and "i" on column 0, and these
  // are dropped instead of being shifted inwards. From (0, 0) it reaches column 3 and row 2, so
  // order 3 suffices and row 3 stays empty.
  QCOMPARE(GridMatrix(3), (Matrix{{"f", "g", "h"}, {"j", "k", "l"}, {"", "", ""}}));
  for (int i = 0; i <= 3; ++i) {
    QCOMPARE(CellText(i, 0), QString());
    QCOMPARE(CellText(0, i), QString());
  }
}

void TCommandsTest::copyBack() {
  TypeOrder("3");
  Click(Form1->Button1);
  TypeMatrix({{"2", "5", "1"}, {"0", "2", "7"}, {"3", "4", "6"}});
  Click(Form1->BitBtn3);
  Click(Form1->RadioGroup1->Buttons(1));
  {
    // Needed just for the result box of the calculation; the display and the copying after it show
    // none.
    TModalBoxes boxes;
    Click(Form1->BitBtn1);
  }
  Click(Form1->BitBtn2);
  TStringGrid* g = Form1->StringGrid1;
  g->setFocus();
  g->SetCurrentCell(1, 1);
  QTestEventList select;
  // From cell (1, 1), two steps right and one down with Shift select columns 1 to 3 of rows 1 and
  // 2.
  select.addKeyClick(Qt::Key_Right, Qt::ShiftModifier);
  select.addKeyClick(Qt::Key_Right, Qt::ShiftModifier);
  select.addKeyClick(Qt::Key_Down, Qt::ShiftModifier);
  select.addKeyClick(Qt::Key_C, Qt::ControlModifier);
  select.simulate(g);
  // Stars are copied as they are shown, with tabs between cells and a line break after each row,
  // the last included. Paste reads the same form.
  QCOMPARE(QApplication::clipboard()->text(), QString("1\t3\t*\n*\t1\t7\n"));
  // Pasted back one row lower, the block lands as it was copied.
  g->SetCurrentCell(1, 2);
  QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
  // The block covers rows 2 and 3 and ends at the edge of the matrix, so the order does not grow,
  // and row 1 keeps its texts.
  QCOMPARE(GridMatrix(3), (Matrix{{"1", "3", "*"}, {"1", "3", "*"}, {"*", "1", "7"}}));
}

// Expands to main, so it stands outside the namespace and after the class is complete. The include
// below it brings in moc's output, which Q_OBJECT in a .cpp file needs in the same translation
// unit.
WINDOW_TEST_MAIN(TCommandsTest)
#include "tst_commands.moc"
