// The component layer on real widgets: the grid's cell store and counts, editing in
// place, the edit box's OnKeyPress, buttons, the message box, the error box and the
// application's title.
#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QApplication>
#include <QInputMethodEvent>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "Dialogs.h"
#include "Forms.h"
#include "Grids.h"
#include "ModalBoxes.h"
#include "StdCtrls.h"
#include "SysUtils.h"

using Ops = QList<QPair<char, int>>;  // 'c' ColCount :=, 'r' RowCount :=
using Ints = QList<int>;

// QtTest runs the private slots in the order they are declared. A slot ending in _data fills a
// table, and the slot it is named after then runs once for each row, reading the row with QFETCH
// under the same column names. The tests build their own widgets and share only what is global:
// the two application objects made in main, the clipboard, Probe and the
// ApplicationHandleException hook. QCOMPARE and QVERIFY return from the function they stand in, so
// whatever a test must put back has to be put back before a check can fail.
class TVclTest : public QObject {
  Q_OBJECT

 private slots:
  void titleRule_data();
  void titleRule();
  void errorBoxText_data();
  void errorBoxText();

  void gridCounts_data();
  void gridCounts();
  void gridKeepsHiddenTexts();
  void gridModelPassesTester();
  void gridHeaderShowsFixedCells();
  void gridStoresEveryKeystroke();
  void gridTabLeavesTheGrid();
  void gridTellsEachEditOnce_data();
  void gridTellsEachEditOnce();
  void gridRevisionCountsTextChanges();
  void gridMenuKeys_data();
  void gridMenuKeys();
  void gridScrollBarsWhenCellsDoNotFit_data();
  void gridScrollBarsWhenCellsDoNotFit();
  void gridFixedCellsDivided_data();
  void gridFixedCellsDivided();
  void radioGroupCaptionOnTheFrame();

  void editKeyPress_data();
  void editKeyPress();
  void editInputMethodCommit_data();
  void editInputMethodCommit();
  void disabledButtonRaisesNoClick();
  void buttonKeys_data();
  void buttonKeys();
  void messageBox();
  void handlerExceptionShowsErrorBox();
  void createFormBindsByNameBeforeOnCreate();
  void buildRefusesUnpublishedHandler();
  void closeQueryKeepsTheFormOpen();
  void dropIsACopy_data();
  void dropIsACopy();
  void exceptionWithoutApplicationIsDropped();
};

// The expected titles follow three steps: take the part after the last slash, cut it at its first
// full stop, lower every letter but the first. "/x/My.Tool.exe" gives "My.Tool.exe" and then "My".
// The first letter is left as it is and not raised, so "hungarian" stays in lower case.
void TVclTest::titleRule_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("title");
  QTest::newRow("plain name keeps its first letter") << "/usr/bin/hungarian" << "hungarian";
  QTest::newRow("upper case after the first letter lowered") << "/opt/HUNGARIAN" << "Hungarian";
  QTest::newRow("extension dropped") << "C:/Tools/Project1.EXE" << "Project1";
  QTest::newRow("everything from the first full stop dropped") << "/x/My.Tool.exe" << "My";
  QTest::newRow("full stop in a folder ignored") << "/a.b/prog" << "prog";
  // Lowering has to know Unicode: a routine for ASCII letters alone would give this name back
  // unchanged.
  QTest::newRow("cyrillic lowered too") << "/x/ВЕНГЕРСКИЙ" << "Венгерский";
  QTest::newRow("one character") << "/x/A.out" << "A";
}

void TVclTest::titleRule() {
  QFETCH(QString, path);
  QFETCH(QString, title);
  QCOMPARE(TApplication::TitleFromPath(path), title);
}

// The rule goes by the code of the last character: above 46 a full stop is added, at 46 or below
// the text stays as it is. The rows stand on both sides of that limit, so a rule asking for "a
// letter" or "no punctuation" would fail on the slash or the digit. In the first row the opening
// apostrophes do not matter, because the text ends in "e".
void TVclTest::errorBoxText_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");
  QTest::newRow("letter: full stop added") << "'' is not a valid integer value"
                                           << "'' is not a valid integer value.";
  QTest::newRow("full stop (46) kept as is") << "Done." << "Done.";
  QTest::newRow("minus (45) below the full stop") << "range -" << "range -";
  QTest::newRow("apostrophe (39) below the full stop") << "'abc'" << "'abc'";
  QTest::newRow("slash (47) above the full stop") << "path/" << "path/.";
  QTest::newRow("digit above the full stop") << "code 7" << "code 7.";
  QTest::newRow("cyrillic above the full stop") << "ошибка" << "ошибка.";
  // An empty message has no last character to look at, so this case has to be settled before the
  // comparison.
  QTest::newRow("empty message stays empty") << "" << "";
}

void TVclTest::errorBoxText() {
  QFETCH(QString, message);
  QFETCH(QString, shown);
  QCOMPARE(TApplication::ErrorBoxText(message), shown);
}

// The operations of a row run in the order listed, and the other columns give the state after the
// last one. The widths list holds one entry for each column left, fixed column included.
void TVclTest::gridCounts_data() {
  QTest::addColumn<Ops>("ops");
  QTest::addColumn<int>("cols");
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("fixedCols");
  QTest::addColumn<int>("fixedRows");
  QTest::addColumn<Ints>("widths");
  // Start: 5 x 5 with column 1 set to 70 wide.
  QTest::newRow("grow: new columns 64, column 1 keeps 70")
      << Ops{{'r', 7}, {'c', 7}} << 7 << 7 << 1 << 1 << Ints{64, 70, 64, 64, 64, 64, 64};
  QTest::newRow("shrink then grow: the cut-off width is dropped")
      << Ops{{'c', 1 + 1}, {'c', 5}} << 5 << 5 << 1 << 1 << Ints{64, 70, 64, 64, 64};
  // Both counts are raised to 1, and a single row or column leaves no room for a fixed one beside
  // an ordinary one, so the fixed counts fall to 0.
  QTest::newRow("below 1 taken as 1, fixed count lowered to 0")
      << Ops{{'r', -3}, {'c', 0}} << 1 << 1 << 0 << 0 << Ints{64};
  // Going down to one column cuts off column 1 and its 70, so after growing to 4 it comes back
  // with the default 64. The fixed counts stay 0 although there is room for them again.
  QTest::newRow("fixed count never raised again")
      << Ops{{'r', 1}, {'c', 1}, {'r', 4}, {'c', 4}} << 4 << 4 << 0 << 0 << Ints{64, 64, 64, 64};
  QTest::newRow("rows alone fall to 1: only the fixed rows go")
      << Ops{{'r', 1}, {'r', 3}} << 5 << 3 << 1 << 0 << Ints{64, 70, 64, 64, 64};
  QTest::newRow("two columns keep the header column")
      << Ops{{'c', 2}} << 2 << 5 << 1 << 1 << Ints{64, 70};
  QTest::newRow("setting the current count changes nothing")
      << Ops{{'c', 5}, {'r', 5}} << 5 << 5 << 1 << 1 << Ints{64, 70, 64, 64, 64};
}

void TVclTest::gridCounts() {
  QFETCH(Ops, ops);
  QFETCH(int, cols);
  QFETCH(int, rows);
  QFETCH(int, fixedCols);
  QFETCH(int, fixedRows);
  QFETCH(Ints, widths);
  TStringGrid grid(nullptr);
  // A width other than the default 64 shows whether column 1 survived a change or was made anew.
  grid.SetColWidths(1, 70);
  for (const auto& [what, count] : ops) {
    if (what == 'c') grid.SetColCount(count);
    else grid.SetRowCount(count);
  }
  QCOMPARE(grid.ColCount(), cols);
  QCOMPARE(grid.RowCount(), rows);
  QCOMPARE(grid.FixedCols(), fixedCols);
  QCOMPARE(grid.FixedRows(), fixedRows);
  Ints actual;
  for (int c = 0; c < cols; ++c) actual << grid.ColWidths(c);
  QCOMPARE(actual, widths);
  // What the view shows agrees: the model holds the non-fixed cells, headers the fixed.
  QCOMPARE(grid.Model().columnCount(), cols - fixedCols);
  QCOMPARE(grid.Model().rowCount(), rows - fixedRows);
  // The grid is never shown in this test, so isVisible() would be false for both headers.
  // isVisibleTo() asks whether the header would show if the grid did.
  QCOMPARE(grid.horizontalHeader()->isVisibleTo(&grid), fixedRows == 1);
  QCOMPARE(grid.verticalHeader()->isVisibleTo(&grid), fixedCols == 1);
  // The view counts its columns without the fixed one: with one fixed column, view column 0 is
  // grid column 1 and has to be 70 wide.
  for (int c = fixedCols; c < cols; ++c) QCOMPARE(grid.columnWidth(c - fixedCols), widths[c]);
  // The current cell stays inside the non-fixed cells.
  QVERIFY(grid.Col() >= fixedCols && grid.Col() < cols);
  QVERIFY(grid.Row() >= fixedRows && grid.Row() < rows);
  // Even a grid of one row and one column must have a current cell. Its only cell is then an
  // ordinary one, so there is always a cell to point at.
  QVERIFY(grid.currentIndex().isValid());
}

// Cells takes column, then row, and counts the fixed cells; index takes row, then column, and
// leaves them out. Cells(4, 2) is therefore index(1, 3), and Cells(4, 4) is index(3, 3).
void TVclTest::gridKeepsHiddenTexts() {
  TStringGrid grid(nullptr);
  grid.SetCells(4, 4, "corner");
  grid.SetCells(1, 1, "kept");
  grid.SetColCount(3);
  grid.SetRowCount(3);
  QCOMPARE(grid.Model().index(0, 0).data().toString(), QString("kept"));
  // Column 4 is outside the three columns the grid has now. The write must still be stored, to
  // appear when the count grows back to 5.
  grid.SetCells(4, 2, "written while hidden");
  grid.SetColCount(5);
  grid.SetRowCount(5);
  QCOMPARE(grid.Model().index(3, 3).data().toString(), QString("corner"));
  QCOMPARE(grid.Model().index(1, 3).data().toString(), QString("written while hidden"));
  // A cell that was never written reads as empty text, so neither the hidden write nor the
  // resizing spilled into a neighbour.
  QCOMPARE(QString::fromStdString(grid.Cells(2, 2)), QString());
}

void TVclTest::gridModelPassesTester() {
  TStringGrid grid(nullptr);
  // The tester listens to the model's signals, so it has to be attached before the first change.
  // From then on it checks each insertion, removal and data change, and reports a breach as a test
  // failure.
  QAbstractItemModelTester tester(&grid.Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  grid.SetCells(1, 1, "a");
  grid.SetColCount(8);
  grid.SetRowCount(9);
  // Row 2, column 3 of the model is grid column 3 + 1 and row 2 + 1, which is why the next line
  // reads Cells(4, 3).
  grid.Model().setData(grid.Model().index(2, 3), "typed");
  QCOMPARE(QString::fromStdString(grid.Cells(4, 3)), QString("typed"));
  grid.SetRowCount(2);
  grid.SetColCount(3);
  // With one row and then one column left, the fixed ones go and do not return on growing. From
  // here model index (0, 0) means cell (0, 0), and the checks at the end rely on that shift.
  grid.SetRowCount(1);
  grid.SetColCount(1);
  grid.SetColCount(6);
  grid.SetRowCount(6);
  grid.SetCells(0, 0, "now an ordinary cell");
  QCOMPARE(grid.Model().index(0, 0).data().toString(), QString("now an ordinary cell"));
  QVERIFY(grid.Model().flags(grid.Model().index(0, 0)) & Qt::ItemIsEditable);
}

void TVclTest::gridHeaderShowsFixedCells() {
  TStringGrid grid(nullptr);
  QSignalSpy spy(&grid.Model(), &QAbstractItemModel::headerDataChanged);
  grid.SetCells(2, 0, "top");
  grid.SetCells(0, 3, "left");
  // One signal for each write: a header that is not told would go on showing the old text.
  QCOMPARE(spy.count(), 2);
  // Header sections also start after the fixed cells: section 1 across is column 2, and section 2
  // down is row 3.
  QCOMPARE(grid.Model().headerData(1, Qt::Horizontal).toString(), QString("top"));
  QCOMPARE(grid.Model().headerData(2, Qt::Vertical).toString(), QString("left"));
  // Column 1 has no text in its fixed cell, so its header must be empty. The default headerData of
  // a Qt model would give the section's number here.
  QCOMPARE(grid.Model().headerData(0, Qt::Horizontal).toString(), QString());
}

// The text typed into a cell is in the grid before the editor closes, and the editor
// keeps its cursor while the grid reflects each keystroke back.
void TVclTest::gridStoresEveryKeystroke() {
  QWidget window;
  auto* grid = new TStringGrid(&window);
  grid->setGeometry(0, 0, 400, 200);
  window.show();
  // Focus and typing need an active window, and activation may arrive later, so the test waits for
  // it before giving the grid the focus.
  QApplication::setActiveWindow(&window);
  QVERIFY(QTest::qWaitForWindowActive(&window));
  grid->setFocus();
  grid->SetCurrentCell(2, 1);
  QTest::keyClick(grid, Qt::Key_1);  // opens the editor with the typed character
  // The open editor takes the keyboard focus, so the focus widget is how the test gets hold of it.
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QVERIFY(editor);
  QCOMPARE(QString::fromStdString(grid->Cells(2, 1)), QString("1"));
  QTestEventList keys;
  keys.addKeyClicks("23");
  keys.addKeyClick(Qt::Key_Left);
  keys.addKeyClick(Qt::Key_Left);
  keys.addKeyClick(Qt::Key_Minus);
  // The text is "123" with the cursor at its end. Two steps left put the cursor between 1 and 2,
  // so the minus gives "1-23".
  keys.simulate(editor);
  QCOMPARE(QString::fromStdString(grid->Cells(2, 1)), QString("1-23"));
  // This key shows where the cursor stayed. If storing the minus had set the editor's text again
  // and sent the cursor to the end, the letter would land after the 3 and not after the minus.
  QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QStringLiteral("ж"), Qt::NoModifier);
  QCOMPARE(QString::fromStdString(grid->Cells(2, 1)), QString("1-ж23"));
  QVERIFY(QApplication::focusWidget() == editor);  // still editing
  // A write from a command shows in the open editor.
  grid->SetCells(2, 1, "99");
  QCOMPARE(editor->text(), QString("99"));
}

void TVclTest::gridTabLeavesTheGrid() {
  QWidget window;
  auto* grid = new TStringGrid(&window);
  grid->setGeometry(0, 0, 400, 200);
  auto* next = new QLineEdit(&window);
  next->setGeometry(0, 210, 100, 20);
  QWidget::setTabOrder(grid, next);
  window.show();
  QApplication::setActiveWindow(&window);
  QVERIFY(QTest::qWaitForWindowActive(&window));
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), next);
  grid->setFocus();
  // No cell was chosen, so the digit goes into the cell a new grid starts on, column 1, row 1. The
  // last two checks depend on that start.
  QTest::keyClick(grid, Qt::Key_7);  // an open cell editor
  QVERIFY(QApplication::focusWidget() != grid);
  // A stock Qt item view takes Tab in an editor as "go to the next cell and edit it". Here it must
  // store the text and leave the grid, with the current cell where it was.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), next);
  QCOMPARE(QString::fromStdString(grid->Cells(1, 1)), QString("7"));
  QCOMPARE(grid->Col(), 1);  // the current cell did not move along
}

// Typing in a cell is told once, when its editor closes, with the text it opened on and
// the text it closed on, however many keys it took; an edit that ends on the text it
// started with is not told.
void TVclTest::gridTellsEachEditOnce_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("typed");   // after the key that opens the editor
  QTest::addColumn<int>("close");       // Enter, Tab, or 0: CommitEdit from a command
  QTest::addColumn<QStringList>("told");  // "before>after" each time
  // The test itself presses 7 to open the editor, and that key replaces what the cell held. Typing
  // "12" after it gives "712", told as ">712" because the cell was empty before.
  QTest::newRow("keys, Enter") << "" << "12" << int(Qt::Key_Return) << QStringList{">712"};
  QTest::newRow("over a text, Tab") << "5" << "" << int(Qt::Key_Tab) << QStringList{"5>7"};
  QTest::newRow("closed by a command") << "" << "8" << 0 << QStringList{">78"};
  // The cell held "7" and the opening key writes "7" over it, so the text ends as it began and no
  // call is expected.
  QTest::newRow("back to the start") << "7" << "" << int(Qt::Key_Return) << QStringList{};
}

void TVclTest::gridTellsEachEditOnce() {
  QFETCH(QString, start);
  QFETCH(QString, typed);
  QFETCH(int, close);
  QFETCH(QStringList, told);
  QWidget window;
  auto* grid = new TStringGrid(&window);
  grid->setGeometry(0, 0, 400, 200);
  window.show();
  QApplication::setActiveWindow(&window);
  QVERIFY(QTest::qWaitForWindowActive(&window));
  grid->SetCells(2, 1, start.toStdString());
  QStringList seen;
  // The handler keeps references to locals of this test, and a failing QCOMPARE in it leaves only
  // the handler, though the failure still counts. Collecting "before>after" strings lets one
  // comparison check the number of calls, their order and their texts.
  grid->OnCellEdited = [&](TObject* sender, const TCellChange& c) {
    QCOMPARE(sender, grid);
    QCOMPARE(c.Col, 2);
    QCOMPARE(c.Row, 1);
    seen << QString::fromStdString(c.Before + ">" + c.After);
  };
  grid->setFocus();
  grid->SetCurrentCell(2, 1);
  QTest::keyClick(grid, Qt::Key_7);  // opens the editor on "7" alone
  QWidget* editor = QApplication::focusWidget();
  QVERIFY(editor != grid);
  QTest::keyClicks(editor, typed);
  QVERIFY(seen.isEmpty());  // not while the editor is open
  if (close) {
    QTest::keyClick(editor, Qt::Key(close));
  } else {
    grid->CommitEdit();
  }
  // Work left in the event queue gets its turn here, so a second, late report of the same edit
  // would be caught by the next comparison.
  QCoreApplication::processEvents();
  QCOMPARE(seen, told);
  grid->CommitEdit();  // nothing open: nothing more told
  QCOMPARE(seen, told);
}

// Every change of a text counts, shown or hidden, by a command or by typing; writing the
// text a cell holds does not.
void TVclTest::gridRevisionCountsTextChanges() {
  QWidget window;
  auto* grid = new TStringGrid(&window);
  grid->setGeometry(0, 0, 400, 200);
  window.show();
  QApplication::setActiveWindow(&window);
  QVERIFY(QTest::qWaitForWindowActive(&window));
  // The test asks only that the number grows on a change and stands still otherwise, and sets no
  // size for the step. Code that uses it should compare for difference and not count edits by it.
  auto revision = grid->Revision();
  grid->SetCells(1, 1, "a");
  QVERIFY(grid->Revision() > revision);
  revision = grid->Revision();
  grid->SetCells(1, 1, "a");
  QCOMPARE(grid->Revision(), revision);
  // Column 40, row 40 lies far outside the 5 x 5 grid, so nothing on screen changes, yet the
  // stored text does.
  grid->SetCells(40, 40, "hidden");
  QVERIFY(grid->Revision() > revision);
  revision = grid->Revision();
  grid->SetRowCount(2);  // the counts are no text
  QCOMPARE(grid->Revision(), revision);
  grid->setFocus();
  grid->SetCurrentCell(1, 1);
  QTest::keyClick(grid, Qt::Key_5);
  QVERIFY(grid->Revision() > revision);
}

// The menu key and Shift+F10 open the grid's menu under the current cell; F10 alone and
// other keys do not.
void TVclTest::gridMenuKeys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("opens");
  QTest::newRow("menu key") << int(Qt::Key_Menu) << 0 << true;
  QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
  QTest::newRow("F10") << int(Qt::Key_F10) << 0 << false;
  QTest::newRow("Ctrl+F10") << int(Qt::Key_F10) << int(Qt::ControlModifier) << false;
}

void TVclTest::gridMenuKeys() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(bool, opens);
  QWidget window;
  auto* grid = new TStringGrid(&window);
  grid->setGeometry(0, 0, 400, 200);
  auto* menu = new QMenu(grid);
  menu->addAction("x");
  grid->SetPopupMenu(menu);
  window.show();
  QApplication::setActiveWindow(&window);
  QVERIFY(QTest::qWaitForWindowActive(&window));
  grid->setFocus();
  grid->SetCurrentCell(3, 2);
  QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(menu->isVisible(), opens);
  if (opens) {
    const QRect cell = grid->visualRect(grid->currentIndex());
    // visualRect() answers in the viewport's coordinates, which start after the headers. Mapping
    // through the grid itself would put the expected point too far up and left by the size of the
    // headers.
    QCOMPARE(menu->pos(), grid->viewport()->mapToGlobal(cell.bottomLeft()));
  }
  // An open popup menu holds the keyboard and mouse, so it is closed before the next row opens a
  // window of its own.
  menu->close();
}

void TVclTest::gridScrollBarsWhenCellsDoNotFit_data() {
  QTest::addColumn<int>("cols");
  QTest::addColumn<int>("rows");
  QTest::addColumn<bool>("horizontal");
  QTest::addColumn<bool>("vertical");
  // Seven columns of 64 take 448 of the 481 pixels, while 21 columns need 1344. In the "wide" row
  // the horizontal bar takes height from the cells, and the seven rows must still fit without
  // bringing up the second bar.
  QTest::newRow("7 x 7 fits") << 7 << 7 << false << false;
  QTest::newRow("wide") << 21 << 7 << true << false;
  QTest::newRow("tall") << 7 << 21 << false << true;
  QTest::newRow("both") << 201 << 201 << true << true;
}

void TVclTest::gridScrollBarsWhenCellsDoNotFit() {
  QFETCH(int, cols);
  QFETCH(int, rows);
  QFETCH(bool, horizontal);
  QFETCH(bool, vertical);
  QWidget window;
  auto* grid = new TStringGrid(&window);
  grid->setGeometry(0, 0, 481, 273);
  grid->SetColCount(cols);
  grid->SetRowCount(rows);
  window.show();
  // The bars are judged only once the window is on screen, when the grid has been laid out at its
  // real size.
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QCOMPARE(grid->horizontalScrollBar()->isVisible(), horizontal);
  QCOMPARE(grid->verticalScrollBar()->isVisible(), vertical);
  // Scrolled to the far corner, the header row and column are still in view.
  grid->SetCurrentCell(cols - 1, rows - 1);
  grid->scrollTo(grid->currentIndex());
  QVERIFY(grid->horizontalHeader()->isVisible());
  QVERIFY(grid->verticalHeader()->isVisible());
  QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));
}

// Every fixed cell of the header row shows its dividing line on the right: the top-left
// cell beside column 1's, and the last column's too. The window's grid: 7 x 7, column 1
// 70 wide, the others 64.
void TVclTest::gridFixedCellsDivided_data() {
  QTest::addColumn<int>("x");  // the rightmost pixel of a header cell
  QTest::newRow("top-left cell, before column 1") << 63;
  QTest::newRow("column 1, before column 2") << 64 + 70 - 1;
  // Columns 0 and 1 take 64 + 70 = 134 pixels and columns 2 to 5 another 256, so the last pixel of
  // column 5 is 390 - 1 = 389, counted from 0.
  QTest::newRow("column 5, before column 6") << 64 + 70 + 4 * 64 - 1;
  QTest::newRow("column 6, the last") << 64 + 70 + 5 * 64 - 1;
}

void TVclTest::gridFixedCellsDivided() {
  QFETCH(int, x);
  QWidget window;
  auto* grid = new TStringGrid(&window);
  grid->setGeometry(0, 0, 481, 273);
  grid->SetColCount(7);
  grid->SetRowCount(7);
  grid->SetColWidths(1, 70);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  const QImage image = grid->grab().toImage();
  // The viewport begins after both headers. Stepping back by their width and height gives the
  // corner of the top-left fixed cell, inside any frame, and the x of each row is counted from
  // there.
  const QPoint origin = grid->viewport()->geometry().topLeft() -
                        QPoint(grid->verticalHeader()->width(), grid->horizontalHeader()->height());
  // Half a row down keeps the sample clear of the horizontal lines above and below the header row.
  const int y = origin.y() + TStringGrid::DefaultRowHeight / 2;
  const int line = qGray(image.pixel(origin.x() + x, y));
  const int inside = qGray(image.pixel(origin.x() + x - 5, y));
  // The line has to be darker than the cell five pixels to its left by at least 8 of the 255 grey
  // levels. Comparing the two leaves the test free of exact colours.
  QVERIFY2(line + 8 <= inside, qPrintable(QString("line %1, inside %2").arg(line).arg(inside)));
}

// The group's caption stands on the frame's top line, as a classic group box draws it,
// not above the frame.
void TVclTest::radioGroupCaptionOnTheFrame() {
  QWidget window;
  window.setFont(TForm::DefaultFont());
  auto* group = new TRadioGroup(&window);
  group->setTitle("Тип задачи");
  group->SetItems({"задача на максимум", "задача на минимум"});
  group->setGeometry(0, 0, 185, 105);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  const QImage image = group->grab().toImage();
  const int background = qGray(image.pixel(group->width() / 2, group->height() / 2));
  // The frame's top line, looked for right of the caption.
  const int x = group->width() - 20;
  // The column is searched from the top down for the first pixel that differs from the background
  // by 16 grey levels or more. If there is none, top stays -1 and the check below fails.
  int top = -1;
  for (int y = 0; y < group->height() && top < 0; ++y)
    if (std::abs(qGray(image.pixel(x, y)) - background) >= 16) top = y;
  const QFontMetrics fm(group->font());
  // The line must cross the height of the caption. A top of 0 would mean the frame starts at the
  // widget's edge, and a top at or past the font's height would mean the caption stands above the
  // frame.
  QVERIFY2(top > 0 && top < fm.height(), qPrintable(QString::number(top)));
  // The caption is drawn, and the line does not run through it: along the line's row,
  // few pixels within the caption have the line's colour (between the letters they would).
  const QRect caption(8, 0, fm.horizontalAdvance(group->title()), fm.height());
  const int lineGray = qGray(image.pixel(x, top));
  // dark counts pixels clearly darker than the background, which shows that the caption was drawn
  // at all. onTheLine counts the columns whose pixel in the frame's row has the line's grey within
  // 4 levels. A line drawn through the caption would match in the gaps between letters too, and so
  // pass a quarter of the width.
  int dark = 0, onTheLine = 0;
  for (int cx = caption.left(); cx <= caption.right(); ++cx) {
    for (int cy = caption.top(); cy <= caption.bottom(); ++cy)
      if (qGray(image.pixel(cx, cy)) < background - 96) ++dark;
    if (std::abs(qGray(image.pixel(cx, top)) - lineGray) <= 4) ++onTheLine;
  }
  QVERIFY(dark > 20);
  QVERIFY2(onTheLine < caption.width() / 4, qPrintable(QString::number(onTheLine)));
}

// What reaches OnKeyPress for each key, and what the box holds afterwards.
void TVclTest::editKeyPress_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<int>("reaches");  // the character code seen, -1 for none
  QTest::addColumn<QString>("after");  // box "ab", cursor at the end, handler passes all
  QTest::newRow("digit") << int(Qt::Key_5) << "5" << 0 << int('5') << "ab5";
  QTest::newRow("letter") << int(Qt::Key_Z) << "z" << 0 << int('z') << "abz";
  // This letter is 0xFF in Windows-1251. As a signed char that is -1, the same value the table
  // uses for "no call", so the handler converts through unsigned char before storing it.
  QTest::newRow("cyrillic in Windows-1251") << int(Qt::Key_unknown) << "я" << 0 << 0xFF << "abя";
  QTest::newRow("Backspace as 8") << int(Qt::Key_Backspace) << "\b" << 0 << 8 << "a";
  QTest::newRow("Enter as 13") << int(Qt::Key_Return) << "\r" << 0 << 13 << "ab";
  QTest::newRow("Escape as 27") << int(Qt::Key_Escape) << "\x1b" << 0 << 27 << "ab";
  // Delete carries a character in its event, as Backspace does, so passing on every key that has
  // text would be wrong. It must not call the handler, and with the cursor at the end it has
  // nothing to remove.
  QTest::newRow("Delete never reaches it") << int(Qt::Key_Delete) << "\x7f" << 0 << -1 << "ab";
  QTest::newRow("Left never reaches it") << int(Qt::Key_Left) << "" << 0 << -1 << "ab";
  QTest::newRow("Home never reaches it") << int(Qt::Key_Home) << "" << 0 << -1 << "ab";
  // The clipboard holds "-1x", and all of it goes in without one call. A filter in OnKeyPress
  // therefore does not cover pasted text, and whoever reads the box still has to check it.
  QTest::newRow("Ctrl+V pastes unfiltered") << int(Qt::Key_V) << "\x16" << int(Qt::ControlModifier)
                                            << -1 << "ab-1x";
}

void TVclTest::editKeyPress() {
  QFETCH(int, key);
  QFETCH(QString, text);
  QFETCH(int, modifiers);
  QFETCH(int, reaches);
  QFETCH(QString, after);
  QApplication::clipboard()->setText("-1x");
  TEdit edit(nullptr);
  edit.SetText("ab");
  int seen = -1;
  edit.OnKeyPress = [&](TObject* sender, char& k) {
    QCOMPARE(sender, &edit);
    seen = static_cast<unsigned char>(k);
  };
  // The text is given apart from the key because the character comes from the text: the Cyrillic
  // row has no key code of its own.
  QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
  QCOMPARE(seen, reaches);
  QCOMPARE(edit.text(), after);
}

// Text that an input method composes (a dead key and a letter, a compose sequence) is
// typed: each character reaches OnKeyPress, which here lets digits through only.
void TVclTest::editInputMethodCommit_data() {
  QTest::addColumn<QString>("preedit");
  QTest::addColumn<QString>("committed");
  QTest::addColumn<Ints>("reaches");  // the character codes seen, in order
  QTest::addColumn<QString>("after");  // box "12", cursor at the end
  QTest::newRow("composed letter discarded") << "" << "é" << Ints{'?'} << "12";
  QTest::newRow("committed digit taken") << "" << "5" << Ints{'5'} << "125";
  // The four characters are offered one by one: 4 is kept, é is not in Windows-1251 and comes as
  // '?', 5 is kept, ж comes as 0xE6. The filter drops the second and the fourth, so "12" becomes
  // "1245".
  QTest::newRow("each character on its own") << "" << "4é5ж" << Ints{'4', '?', '5', 0xE6}
                                             << "1245";
  QTest::newRow("cyrillic in Windows-1251") << "" << "я" << Ints{0xFF} << "12";
  // These four bytes are one character in UTF-8 but two units in a QString. Walking the QString
  // unit by unit would call the handler twice.
  QTest::newRow("a character beyond 16 bits is one character")
      << "" << QString::fromUtf8("\xF0\x9F\x98\x80") << Ints{'?'} << "12";
  QTest::newRow("text still being composed is not typed") << "\xC2\xB4" << "" << Ints{} << "12";
}

void TVclTest::editInputMethodCommit() {
  QFETCH(QString, preedit);
  QFETCH(QString, committed);
  QFETCH(Ints, reaches);
  QFETCH(QString, after);
  TEdit edit(nullptr);
  edit.SetText("12");
  Ints seen;
  edit.OnKeyPress = [&](TObject* sender, char& k) {
    QCOMPARE(sender, &edit);
    seen << static_cast<unsigned char>(k);
    // Setting the character to 0 discards it. Codes from 128 up fail this test either way: where
    // char is signed they are below '0', and where it is unsigned they are above '9'.
    if (k < '0' || k > '9') k = 0;
  };
  QInputMethodEvent event(preedit, {});
  event.setCommitString(committed);
  QApplication::sendEvent(&edit, &event);
  QCOMPARE(seen, reaches);
  QCOMPARE(edit.text(), after);
}

void TVclTest::disabledButtonRaisesNoClick() {
  TButton button(nullptr);
  // QTest clicks the middle of the widget, so the button is given a size first.
  button.resize(60, 20);
  int clicks = 0;
  button.OnClick = [&](TObject*) { ++clicks; };
  button.SetEnabled(false);
  QTest::mouseClick(&button, Qt::LeftButton);
  QCOMPARE(clicks, 0);
  // The same click is repeated on the enabled button, which shows that the zero above came from
  // the disabled state and not from a click that missed.
  button.SetEnabled(true);
  QTest::mouseClick(&button, Qt::LeftButton);
  QCOMPARE(clicks, 1);
}

// The keyboard presses the focused button with Space or Enter; the window has no default
// button, so no other key presses it.
void TVclTest::buttonKeys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<int>("clicks");
  QTest::newRow("Space") << int(Qt::Key_Space) << 0 << true << 1;
  QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << true << 1;
  // The keypad's Enter arrives with a modifier set, so a button that accepted Enter only with no
  // modifiers would miss it. Ctrl has to be refused all the same.
  QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << 1;
  QTest::newRow("Enter on a greyed button") << int(Qt::Key_Return) << 0 << false << 0;
  QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << true << 0;
  QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << true << 0;
  QTest::newRow("a letter") << int(Qt::Key_A) << 0 << true << 0;
}

void TVclTest::buttonKeys() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(bool, enabled);
  QFETCH(int, clicks);
  QWidget window;
  auto* button = new TButton(&window);
  button->setGeometry(5, 5, 60, 20);
  window.show();
  QApplication::setActiveWindow(&window);
  QVERIFY(QTest::qWaitForWindowActive(&window));
  // The focus is given while the button is still enabled, since a disabled widget does not take
  // it. SetEnabled follows later for the greyed row.
  button->setFocus();
  QCOMPARE(QApplication::focusWidget(), button);
  int clicked = 0;
  button->OnClick = [&](TObject* sender) {
    QCOMPARE(sender, button);
    ++clicked;
  };
  button->SetEnabled(enabled);
  QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(clicked, clicks);
}

void TVclTest::messageBox() {
  TModalBoxes boxes;
  ShowMessage("Не заполнена размерность матрицы");
  QCOMPARE(boxes.Seen.size(), 1);
  QCOMPARE(boxes.Seen[0].Text, QString("Не заполнена размерность матрицы"));
  QCOMPARE(boxes.Seen[0].Title, Application->Title());
  QCOMPARE(boxes.Seen[0].Icon, QMessageBox::NoIcon);
  QCOMPARE(boxes.Seen[0].Buttons.size(), 1);
  // A button's text may hold an ampersand that marks its shortcut letter, so it is taken out
  // before comparing.
  QCOMPARE(boxes.Seen[0].Buttons[0].remove('&'), QString("OK"));
}

// An exception ends the handler where it was raised and shows in the error box; the
// next event is served as usual.
void TVclTest::handlerExceptionShowsErrorBox() {
  TButton button(nullptr);
  button.resize(60, 20);
  int reached = 0;
  button.OnClick = [&](TObject*) {
    ++reached;
    StrToInt("abc");
    // This line must not run, because StrToInt throws before it. Two clicks therefore make reached
    // 2; it would be 4 if the handler went on after the error.
    ++reached;
  };
  TModalBoxes boxes;
  QTest::mouseClick(&button, Qt::LeftButton);
  QTest::mouseClick(&button, Qt::LeftButton);
  QCOMPARE(reached, 2);
  QCOMPARE(boxes.Seen.size(), 2);
  // The exception's text ends in "e", so the box adds the full stop, as in the first row of
  // errorBoxText_data.
  QCOMPARE(boxes.Seen[0].Text, QString("'abc' is not a valid integer value."));
  QCOMPARE(boxes.Seen[0].Title, Application->Title());
  QCOMPARE(boxes.Seen[0].Icon, QMessageBox::Critical);
  QCOMPARE(boxes.Seen[0].Buttons.size(), 1);
}

// A form of two controls, to see what CreateForm does in which order.
class TProbeForm : public TForm {
 public:
  // Both pointers start null and are filled from the names in Published(), so FormCreate can tell
  // whether the binding came before it.
  TEdit* Edit1 = nullptr;
  TButton* Button1 = nullptr;
  bool ReferenceSetAtCreate = false;
  bool ControlsBuiltAtCreate = false;
  int Clicks = 0;
  void FormCreate(TObject* Sender);
  void Button1Click(TObject*) { ++Clicks; }
  // The names and handlers here are plain strings that have to match those in Published(), and the
  // compiler does not check them. Button1 is stored first but has the later TabOrder, so the test
  // can tell stored order from tab order.
  static const TFormDesc& Layout() {
    static const TFormDesc layout{
        .Name = "Probe", .Caption = "Probe", .Left = 10, .Top = 20, .Width = 200, .Height = 100,
        .ClientWidth = 192, .ClientHeight = 73, .OnCreate = "FormCreate",
        .Controls = {{.Name = "Button1", .Kind = TControlKind::Button, .Left = 5, .Top = 40,
                      .Width = 60, .Height = 20, .Text = "Go", .TabOrder = 1,
                      .Event = TEventKind::OnClick, .Handler = "Button1Click"},
                     {.Name = "Edit1", .Kind = TControlKind::Edit, .Left = 5, .Top = 5,
                      .Width = 60, .Height = 20, .Text = "x", .TabOrder = 0}}};
    return layout;
  }
  // Ties each name used in the layout to a member of the class. It is built on the first call and
  // kept, so every form of this class shares it.
  static const TPublished& Published() {
    static const TPublished published = TPublished()
                                            .Field("Edit1", &TProbeForm::Edit1)
                                            .Field("Button1", &TProbeForm::Button1)
                                            .Method("FormCreate", &TProbeForm::FormCreate)
                                            .Method("Button1Click", &TProbeForm::Button1Click);
    return published;
  }
};
// CreateForm receives this variable by reference. It is global so that FormCreate, which runs
// inside that call, can see whether it has been set already.
TProbeForm* Probe = nullptr;
void TProbeForm::FormCreate(TObject* Sender) {
  ReferenceSetAtCreate = Probe == this && Sender == this;
  ControlsBuiltAtCreate = Edit1 && Button1 && Edit1->Text() == "x";
}

void TVclTest::createFormBindsByNameBeforeOnCreate() {
  Application->CreateForm(Probe);
  // The test owns the form from here on, so it is deleted on every way out, a failed check
  // included.
  std::unique_ptr<TProbeForm> owner(Probe);
  QVERIFY(Probe->ReferenceSetAtCreate);
  QVERIFY(Probe->ControlsBuiltAtCreate);
  QCOMPARE(Probe->Button1->geometry(), QRect(5, 40, 60, 20));
  QCOMPARE(Probe->windowTitle(), QString("Probe"));
  QCOMPARE(Probe->focusWidget(), Probe->Edit1);  // first in tab order, not in stored order
  QTest::mouseClick(Probe->Button1, Qt::LeftButton);
  QCOMPARE(Probe->Clicks, 1);
}

// Publishes a handler named "Click" while the layout in the test asks for "Clik".
class TBadForm : public TForm {
 public:
  void Click(TObject*) {}
};

void TVclTest::buildRefusesUnpublishedHandler() {
  const TFormDesc layout{.Name = "Bad", .Caption = "Bad", .Left = 0, .Top = 0, .Width = 100,
                         .Height = 100, .ClientWidth = 100, .ClientHeight = 100, .OnCreate = {},
                         .Controls = {{.Name = "Button1", .Kind = TControlKind::Button,
                                       .Width = 10, .Height = 10, .Event = TEventKind::OnClick,
                                       .Handler = "Clik"}}};
  TBadForm form;
  // The unknown name has to stop the building with an exception. Without it, the mistake would
  // show only as a button that does nothing.
  QVERIFY_THROWS_EXCEPTION(std::logic_error,
                           form.Build(layout, TPublished().Method("Click", &TBadForm::Click)));
}

// OnCloseQuery decides whether the form closes.
void TVclTest::closeQueryKeepsTheFormOpen() {
  TForm form;
  form.resize(100, 100);
  form.show();
  int asked = 0;
  // The handler reads this variable by reference, so the same handler first refuses the close and
  // then lets it through.
  bool allow = false;
  form.OnCloseQuery = [&](TObject* sender, bool& canClose) {
    QCOMPARE(sender, &form);
    QVERIFY(canClose);  // true unless the handler says otherwise
    ++asked;
    canClose = allow;
  };
  QVERIFY(!form.close());
  QVERIFY(form.isVisible());
  allow = true;
  QVERIFY(form.close());
  QVERIFY(!form.isVisible());
  QCOMPARE(asked, 2);
}

// A drop of one local file is taken as a copy whatever the source proposes, and only
// where the source allows a copy.
void TVclTest::dropIsACopy_data() {
  // Actions are kept as int in the table and turned back into Qt's types in the test.
  QTest::addColumn<int>("offered");
  QTest::addColumn<int>("proposed");
  QTest::addColumn<bool>("taken");
  QTest::newRow("copy") << int(Qt::CopyAction) << int(Qt::CopyAction) << true;
  QTest::newRow("move proposed, copy allowed")
      << int(Qt::CopyAction | Qt::MoveAction) << int(Qt::MoveAction) << true;
  QTest::newRow("link proposed, copy allowed")
      << int(Qt::CopyAction | Qt::LinkAction) << int(Qt::LinkAction) << true;
  QTest::newRow("move only") << int(Qt::MoveAction) << int(Qt::MoveAction) << false;
}

void TVclTest::dropIsACopy() {
  QFETCH(int, offered);
  QFETCH(int, proposed);
  QFETCH(bool, taken);
  TForm form;
  form.resize(100, 100);
  form.show();
  QStringList dropped;
  form.OnDropFile = [&](TObject*, const QString& path) { dropped << path; };
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/tmp/m.txt")});
  const auto actions = Qt::DropActions(offered);
  QDragEnterEvent enter(QPoint(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
  // Sets the action the form finds when the event arrives. Acceptance must depend on the actions
  // offered and not on this one, and an accepted event must leave with CopyAction so that the
  // source does not remove its file after a move.
  enter.setDropAction(Qt::DropAction(proposed));
  QApplication::sendEvent(&form, &enter);
  QCOMPARE(enter.isAccepted(), taken);
  if (taken) QCOMPARE(enter.dropAction(), Qt::CopyAction);
  QDropEvent drop(QPoint(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
  drop.setDropAction(Qt::DropAction(proposed));
  QApplication::sendEvent(&form, &drop);
  // Lets anything the form has put off run, so that the list of dropped paths is complete when it
  // is compared.
  QCoreApplication::processEvents();
  QCOMPARE(drop.isAccepted(), taken);
  if (taken) QCOMPARE(drop.dropAction(), Qt::CopyAction);
  QCOMPARE(dropped, taken ? QStringList{"/tmp/m.txt"} : QStringList{});
}

// Without the application's exception handling, an exception that ends a handler is
// dropped: nothing reaches Qt, no box shows.
void TVclTest::exceptionWithoutApplicationIsDropped() {
  auto handling = ApplicationHandleException;
  // With the hook null, DispatchEvent still has to catch the exception. If it let it through, the
  // throw below would end this test.
  ApplicationHandleException = nullptr;
  TModalBoxes boxes;
  bool ran = false;
  DispatchEvent([&] {
    ran = true;
    throw std::runtime_error("dropped");
  });
  // The hook is put back before the first check, because a failing check returns at once and the
  // rest of the run would go on without exception handling.
  ApplicationHandleException = handling;
  QVERIFY(ran);
  QVERIFY(boxes.Seen.isEmpty());
  // The same kind of throw with the hook in place brings up one box. So the empty list above came
  // from the null hook and not from a watcher that saw nothing.
  DispatchEvent([] { throw std::runtime_error("shown"); });
  QCOMPARE(boxes.Seen.size(), 1);
  QCOMPARE(boxes.Seen[0].Text, QString("shown."));
}

// QApplication has to exist before any widget, so it is made first, and being a local it is
// destroyed last, after the test and the TApplication. The result of qExec becomes the exit code,
// and it is not 0 when a test fails.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  TApplication application(argv[0]);
  TVclTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_vcl.moc"
