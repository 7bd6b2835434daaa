// "Показать ход решения…" driven as a user drives it: F7 or the grid's context menu opens
// the window "Ход решения" on the grid's matrix; what its table draws (the model's roles)
// is checked against the record of the solve, step by step; the buttons and the keys
// move between steps; the method can be switched; a step is copied as text; the report
// of the method shown is saved; a cell that is not a number refuses with the error box;
// the grid and the result "Заценить" shows are as they were.
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ModalBoxes.h"
#include "StepView.h"
#include "WindowFixture.h"

// The record's own words for a step (StepText.h, whose CellText the window fixture's
// would hide).
std::string StepTitle(const TStepRecord& record, const TStep& step);
std::string StepSentence(const TStepRecord& record, const TStep& step);

namespace {

using TRows = QList<QStringList>;

// The four workers and their four jobs of the classic method's textbook example.
const TRows kWorkers{{"82", "83", "69", "92"}, {"77", "37", "49", "92"}, {"11", "69", "5", "86"}, {"8", "9", "98", "23"}};
// A matrix on which the window's method stalls and finishes by augmenting paths.
const TRows kPaths{{"3", "2", "4", "7", "1", "0"}, {"8", "1", "8", "5", "4", "1"}, {"3", "2", "7", "3", "2", "5"},
                   {"2", "0", "9", "9", "5", "8"}, {"2", "1", "3", "7", "1", "0"}, {"9", "2", "2", "8", "9", "4"}};

// Capped adjustments of the window's method alternating between two sets of lines across
// the 32-bit range, taken at once as cycles.
const QString kLo = "-2147483648";
const QString kHi = "2147483647";
const TRows kCycles{{kLo, kLo, "-634", kLo, kHi, kHi, kLo, kLo},       {"-25", "-605", "-451", "-983", kLo, kLo, kLo, "737"},
                    {"-133", kHi, kLo, kHi, kLo, "-406", "-239", "-362"}, {kHi, "711", kLo, kHi, kLo, "223", kHi, kHi},
                    {"65", kHi, "-615", "-215", "-476", kLo, "-803", "-494"}, {"20", kHi, kLo, kHi, kLo, kLo, kLo, "617"},
                    {kLo, "-418", kLo, kHi, "199", "156", kHi, kHi},        {kHi, "749", kHi, "327", kLo, "493", "-811", kHi}};

// Types the order and the cells and accepts them, for the problem type given.
void Enter(const TRows& rows, bool maximum = false) {
  const int n = static_cast<int>(rows.size());
  Form1->Edit1->SetText(std::to_string(n));
  Click(Form1->Button1);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) Form1->StringGrid1->SetCells(c + 1, r + 1, rows[r][c].toStdString());
  Form1->RadioGroup1->Buttons(maximum ? 0 : 1)->SetChecked(true);
  Click(Form1->BitBtn3);
}

QAction* StepAction() {
  for (QAction* a : Form1->Actions().Menu().actions())
    if (a->text() == "Показать ход решения…") return a;
  return nullptr;
}

TStepView* View() { return Form1->findChild<TStepView*>(); }

// Presses F7 in the main window's grid and returns the view it opened.
TStepView* PressF7() {
  QApplication::setActiveWindow(Form1);
  QTest::keyClick(Form1->StringGrid1, Qt::Key_F7);
  return View();
}

QVariant Role(const TStepView& view, int row, int column, int role) {
  return view.Model().index(row - 1, column - 1).data(role);
}

// Every cell of the current page against the record: the number, the star, the forbidden
// dash; the lines and the ring as the page states them; and the change ▼/▲ as the
// difference between this table and the next one the record holds.
void CheckAgainstRecord(const TStepView& view) {
  const int page = view.Current();
  const TStepPages& pages = view.Pages();
  const TStepPage& p = pages.Page(page);
  const TTableau& t = pages.Table(page);
  const int n = t.Order;
  QCOMPARE(view.Model().rowCount(), n);
  QCOMPARE(view.Model().columnCount(), n);
  QCOMPARE(view.StepList->currentItem()->text(), QString::fromStdString(p.Title));
  QCOMPARE(view.Sentence->toPlainText(), QString::fromStdString(p.Sentence));
  if (p.Kind == TPageKind::Step) {
    // A step of the record: the report's title and words.
    const TStep& step = view.Record().Steps[static_cast<std::size_t>(p.Step)];
    QCOMPARE(view.StepList->currentItem()->text(), QString::fromStdString(StepTitle(view.Record(), step)));
    QCOMPARE(view.Sentence->toPlainText(), QString::fromStdString(StepSentence(view.Record(), step)));
  }
  for (int r = 1; r <= n; ++r) {
    QCOMPARE(view.Model().headerData(r - 1, Qt::Vertical).toString().section(' ', 0, 0),
             QString::number(r) + (!p.RowMarks.empty() && p.RowMarks[static_cast<std::size_t>(r)] ? "+" : ""));
    for (int c = 1; c <= n; ++c) {
      const bool forbidden = t.IsForbidden(r, c) && !t.Star(r, c);
      QCOMPARE(Role(view, r, c, TStepModel::ForbiddenRole).toBool(), forbidden);
      // The number as the report writes it: thin spaces between thousands, a true minus.
      QString shown = Role(view, r, c, Qt::DisplayRole).toString();
      shown.remove(QChar(0x2009)).replace(QChar(0x2212), '-');
      QCOMPARE(shown, forbidden ? QString("—") : QString::number(t.Value(r, c)) + (t.Star(r, c) ? "*" : ""));
      QCOMPARE(Role(view, r, c, TStepModel::StarRole).toBool(), t.Star(r, c));
      QCOMPARE(Role(view, r, c, TStepModel::RowLineRole).toBool(),
               !p.RowLines.empty() && p.RowLines[static_cast<std::size_t>(r)]);
      QCOMPARE(Role(view, r, c, TStepModel::ColumnLineRole).toBool(),
               !p.ColumnLines.empty() && p.ColumnLines[static_cast<std::size_t>(c)]);
      QCOMPARE(Role(view, r, c, TStepModel::RingRole).toBool(),
               std::find(p.Ringed.begin(), p.Ringed.end(), TGridCell{r, c}) != p.Ringed.end());
    }
  }
}

// The changes drawn on page i are the differences to the table of page i + 1 (both
// from the record, or made from it), on every cell a number stands in.
void CheckChangesLeadToTheNextTable(const TStepView& view, int i) {
  const TStepPages& pages = view.Pages();
  const TTableau& now = pages.Table(i);
  const TTableau& next = pages.Table(i + 1);
  for (int r = 1; r <= now.Order; ++r)
    for (int c = 1; c <= now.Order; ++c)
      if (!now.IsForbidden(r, c))
        QVERIFY2(now.Value(r, c) + pages.Page(i).Change(r, c) == next.Value(r, c),
                 qPrintable(QString("page %1, cell (%2, %3)").arg(i).arg(r).arg(c)));
}

// Answers the save dialog the next action opens with `path`.
class TSaveAnswer {
 public:
  explicit TSaveAnswer(QString path) : path_(std::move(path)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog || dialog->property("seen").toBool()) return;
      dialog->setProperty("seen", true);
      Filters = dialog->nameFilters();
      dialog->selectFile(path_);
      static_cast<QDialog*>(dialog)->accept();
    });
    timer_.start();
  }
  QStringList Filters;

 private:
  QString path_;
  QTimer timer_;
};

}  // namespace

class TestSteps : public QObject {
  Q_OBJECT
 private slots:
  void init() { OpenWindow(); }
  void cleanup() { CloseWindow(); }

  void F7OpensTheViewBesideTheWindow() {
    QVERIFY(StepAction() != nullptr);
    QCOMPARE(StepAction()->shortcut(), QKeySequence(Qt::Key_F7));
    Enter(kWorkers);
    TStepView* view = PressF7();
    QVERIFY(view != nullptr);
    QVERIFY(view->isVisible());
    QVERIFY(view->isWindow());
    QCOMPARE(view->windowTitle(), QString("Ход решения"));
    QCOMPARE(view->Method(), TStepMethod::Classic);
    QCOMPARE(view->Record().Type, TProblemType::Minimum);
    QCOMPARE(view->Current(), 0);
    // Beside the main window where the screen has room for both, else within the screen.
    const QRect screen = view->screen()->availableGeometry();
    QVERIFY(screen.contains(view->pos()));
    if (screen.right() - Form1->frameGeometry().right() > view->frameGeometry().width())
      QVERIFY(view->x() > Form1->frameGeometry().right());
    // The menu item opens the same window again, on the grid as it stands now.
    Form1->StringGrid1->SetCells(1, 1, "1");
    StepAction()->trigger();
    QCOMPARE(View(), view);
    QCOMPARE(view->Record().Entered.Value(1, 1), 1);
  }

  // The classic solution of the four workers, as a textbook draws it.
  void FourWorkersClassic() {
    Enter(kWorkers);
    TStepView* view = PressF7();
    QVERIFY(view);
    QStringList titles;
    for (int i = 0; i < view->StepList->count(); ++i) titles << view->StepList->item(i)->text();
    QCOMPARE(titles, (QStringList{"Приведение строк", "Приведение столбцов", "Итерация 1: 3 линии < 4, вычитаем 6",
                                  "Итерация 2: 4 линии = 4", "Оптимальное назначение"}));
    for (int i = 0; i < view->Count(); ++i) {
      view->Go(i);
      CheckAgainstRecord(*view);
      if (i + 1 < view->Count()) CheckChangesLeadToTheNextTable(*view, i);
    }
    // Iteration 1: lines through rows 2 and 4 and column 3, rows 1 and 3 and column 3
    // marked, 6 ringed at (3, 1), taken from rows 1 and 3 outside column 3 and added at
    // (2, 3) and (4, 3).
    view->Go(2);
    for (int r = 1; r <= 4; ++r) {
      QCOMPARE(Role(*view, r, 1, TStepModel::RowLineRole).toBool(), r == 2 || r == 4);
      QCOMPARE(view->Model().headerData(r - 1, Qt::Vertical).toString(), QString::number(r) + (r % 2 ? "+" : ""));
      for (int c = 1; c <= 4; ++c) {
        QCOMPARE(Role(*view, r, c, TStepModel::ColumnLineRole).toBool(), c == 3);
        const qint64 change = r % 2 == 1 ? (c == 3 ? 0 : -6) : (c == 3 ? 6 : 0);
        QCOMPARE(Role(*view, r, c, TStepModel::ChangeRole).toLongLong(), change);
        QCOMPARE(Role(*view, r, c, TStepModel::RingRole).toBool(), r == 3 && c == 1);
      }
    }
    QCOMPARE(view->Model().headerData(2, Qt::Horizontal).toString(), QString("3+"));
    QVERIFY(view->Sentence->toPlainText().contains("Наименьшее непокрытое число — 6, в клетке (3, 1)"));
    // The end: the stars of 69 + 37 + 11 + 23 = 140.
    view->Go(view->Count() - 1);
    for (const auto& [r, c] : {std::pair{1, 3}, {2, 2}, {3, 1}, {4, 4}})
      QVERIFY(Role(*view, r, c, TStepModel::StarRole).toBool());
    QVERIFY(view->Sentence->toPlainText().contains("140"));
  }

  // The window's method: every page against its record, the path steps as classic
  // adjustments that lead from the path's table to the next.
  void WindowMethodPathsAgainstTheRecord_data() {
    QTest::addColumn<TRows>("rows");
    QTest::addColumn<bool>("maximum");
    QTest::newRow("workers") << kWorkers << false;
    QTest::newRow("workers max") << kWorkers << true;
    QTest::newRow("paths") << kPaths << false;
    QTest::newRow("equal") << TRows{{"5", "5", "5"}, {"5", "5", "5"}, {"5", "5", "5"}} << true;
    QTest::newRow("cycles") << kCycles << false;
  }
  void WindowMethodPathsAgainstTheRecord() {
    QFETCH(TRows, rows);
    QFETCH(bool, maximum);
    Enter(rows, maximum);
    TStepView* view = PressF7();
    QVERIFY(view);
    view->MethodBox->setCurrentIndex(view->MethodBox->findData(static_cast<int>(TStepMethod::Window)));
    QCOMPARE(view->Method(), TStepMethod::Window);
    QCOMPARE(view->Record().Method, TStepMethod::Window);
    QCOMPARE(view->Record().Type, maximum ? TProblemType::Maximum : TProblemType::Minimum);
    QCOMPARE(view->Current(), 0);
    bool path = false;
    bool cycle = false;
    for (int i = 0; i < view->Count(); ++i) {
      view->Go(i);
      CheckAgainstRecord(*view);
      const TStepPage& p = view->Pages().Page(i);
      path = path || p.Kind == TPageKind::PathAdjustment;
      cycle = cycle || (p.Kind == TPageKind::Step && view->Record().Steps[static_cast<std::size_t>(p.Step)].Kind == TStepKind::Cycle);
      if (i + 1 < view->Count() && p.Kind != TPageKind::Entered) CheckChangesLeadToTheNextTable(*view, i);
    }
    QCOMPARE(view->StepList->currentItem()->text(), QString("Оптимальное назначение"));
    if (QTest::currentDataTag() == QByteArray("paths")) QVERIFY(path);
    if (QTest::currentDataTag() == QByteArray("cycles")) QVERIFY(cycle);
  }

  // The smallest orders open too, by either method, and end with the assignment.
  void SmallestOrders_data() {
    QTest::addColumn<TRows>("rows");
    QTest::newRow("order 0") << TRows{};
    QTest::newRow("order 1") << TRows{{"-5"}};
  }
  void SmallestOrders() {
    QFETCH(TRows, rows);
    Enter(rows);
    TStepView* view = PressF7();
    QVERIFY(view);
    for (const TStepMethod method : {TStepMethod::Classic, TStepMethod::Window}) {
      view->MethodBox->setCurrentIndex(view->MethodBox->findData(static_cast<int>(method)));
      QCOMPARE(view->Record().Order, static_cast<int>(rows.size()));
      QVERIFY(view->Count() >= 1);
      view->Go(view->Count() - 1);
      CheckAgainstRecord(*view);
      QCOMPARE(view->StepList->currentItem()->text(), QString("Оптимальное назначение"));
      QCOMPARE(view->Record().Total, rows.isEmpty() ? 0 : -5);
      QCOMPARE(view->StepAsText().count('\n'), 3 + static_cast<int>(rows.size()));
    }
  }

  // At order 200 the record keeps no matrix for its later steps, nor for a path's
  // adjustments; the view makes them from the changes the record states, and the last
  // one it makes leads to the final matrix the record keeps.
  void TablesMadeFromChangesReachTheFinalMatrix() {
    constexpr int n = 200;
    Form1->Edit1->SetText(std::to_string(n));
    Click(Form1->Button1);
    std::uint32_t seed = 2024;
    for (int c = 1; c <= n; ++c)
      for (int r = 1; r <= n; ++r) {
        seed = seed * 1664525u + 1013904223u;
        Form1->StringGrid1->SetCells(c, r, std::to_string(seed % 100000));
      }
    Form1->RadioGroup1->Buttons(1)->SetChecked(true);
    TStepView* view = PressF7();
    QVERIFY(view);
    for (const TStepMethod method : {TStepMethod::Classic, TStepMethod::Window}) {
      view->MethodBox->setCurrentIndex(view->MethodBox->findData(static_cast<int>(method)));
      const TStepRecord& record = view->Record();
      // The classic method's later iterations have no matrix kept; the window's method's
      // path adjustments never have one.
      if (method == TStepMethod::Classic)
        QVERIFY(std::any_of(record.Steps.begin(), record.Steps.end(),
                            [](const TStep& step) { return step.Kind != TStepKind::Finish && !step.Matrix; }));
      const TStepPages& pages = view->Pages();
      const int last = pages.Count() - 1;
      const TTableau& before = pages.Table(last - 1);
      const TTableau& final = pages.Table(last);
      QCOMPARE(&final, &record.Final);
      int wrong = 0;
      for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
          wrong += before.Value(r, c) + pages.Page(last - 1).Change(r, c) != final.Value(r, c) ? 1 : 0;
      QCOMPARE(wrong, 0);
      // Moving back from the end makes the tables again, the same.
      view->Go(last - 1);
      const std::vector<TValue> once = pages.Table(last - 1).Values;
      view->Go(last - 2);
      view->Go(last - 1);
      QVERIFY(pages.Table(last - 1).Values == once);
    }
  }

  // Problems the grid cannot type but the record holds: forbidden cells drawn "—",
  // a matrix padded to a square, and one no assignment solves.
  void ForbiddenPaddedAndInfeasible_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("entries");
    QTest::addColumn<QList<bool>>("forbidden");
    QTest::addColumn<bool>("feasible");
    QTest::newRow("forbidden") << 3 << 3 << QList<int>{4, 1, 3, 2, 0, 5, 3, 2, 2}
                               << QList<bool>{false, true, false, false, false, true, true, false, false} << true;
    QTest::newRow("padded") << 2 << 3 << QList<int>{7, 1, 9, 2, 8, 3} << QList<bool>{} << true;
    QTest::newRow("infeasible") << 2 << 2 << QList<int>{1, 2, 3, 4} << QList<bool>{false, true, false, true} << false;
  }
  void ForbiddenPaddedAndInfeasible() {
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QList<int>, entries);
    QFETCH(QList<bool>, forbidden);
    QFETCH(bool, feasible);
    TStepInput input;
    input.Problem.Rows = rows;
    input.Problem.Columns = columns;
    input.Problem.Entries.assign(entries.begin(), entries.end());
    input.Problem.Forbidden.assign(forbidden.begin(), forbidden.end());
    TStepView view;
    view.Open(input);
    for (const TStepMethod method : {TStepMethod::Classic, TStepMethod::Window}) {
      view.SetMethod(method);
      QCOMPARE(view.Record().Feasible, feasible);
      if (!feasible) {
        QCOMPARE(view.Count(), 1);
        QCOMPARE(view.StepList->item(0)->text(), QString("Назначения нет"));
        CheckAgainstRecord(view);
        // Rows 1 and 2 share the one column they may take: lines through both rows.
        QVERIFY(Role(view, 1, 1, TStepModel::RowLineRole).toBool());
        QVERIFY(Role(view, 2, 1, TStepModel::RowLineRole).toBool());
        QVERIFY(!Role(view, 1, 1, TStepModel::ColumnLineRole).toBool());
        QCOMPARE(Role(view, 1, 2, Qt::DisplayRole).toString(), QString("—"));
        continue;
      }
      for (int i = 0; i < view.Count(); ++i) {
        view.Go(i);
        CheckAgainstRecord(view);
        if (i + 1 < view.Count()) CheckChangesLeadToTheNextTable(view, i);
        for (int r = 1; r <= rows; ++r)
          for (int c = 1; c <= columns; ++c)
            if (!forbidden.isEmpty() && forbidden[(r - 1) * columns + c - 1]) {
              QCOMPARE(Role(view, r, c, Qt::DisplayRole).toString(), QString("—"));
              QCOMPARE(Role(view, r, c, TStepModel::ChangeRole).toLongLong(), 0);
              QVERIFY(!Role(view, r, c, TStepModel::StarRole).toBool());
            }
      }
      QCOMPARE(view.Record().Order, 3);
    }
  }

  void ButtonsAndKeysMoveBetweenSteps() {
    Enter(kWorkers);
    TStepView* view = PressF7();
    QVERIFY(view);
    QApplication::setActiveWindow(view);  // as a click on it would
    QVERIFY(QTest::qWaitForWindowActive(view));
    const int last = view->Count() - 1;
    QVERIFY(!view->BackButton->isEnabled());
    QVERIFY(!view->FirstButton->isEnabled());
    Click(view->NextButton);
    QCOMPARE(view->Current(), 1);
    Click(view->LastButton);
    QCOMPARE(view->Current(), last);
    QVERIFY(!view->NextButton->isEnabled());
    QVERIFY(!view->LastButton->isEnabled());
    Click(view->BackButton);
    QCOMPARE(view->Current(), last - 1);
    Click(view->FirstButton);
    QCOMPARE(view->Current(), 0);
    // The keys act wherever the focus is in the window: the list, the table, the method.
    for (QWidget* focus : {static_cast<QWidget*>(view->StepList), static_cast<QWidget*>(view->Table),
                           static_cast<QWidget*>(view->MethodBox)}) {
      focus->setFocus();
      view->Go(0);
      QTest::keyClick(focus, Qt::Key_Left);
      QCOMPARE(view->Current(), 0);
      QTest::keyClick(focus, Qt::Key_Right);
      QCOMPARE(view->Current(), 1);
      QTest::keyClick(focus, Qt::Key_End);
      QCOMPARE(view->Current(), last);
      QTest::keyClick(focus, Qt::Key_Right);
      QCOMPARE(view->Current(), last);
      QTest::keyClick(focus, Qt::Key_Left);
      QCOMPARE(view->Current(), last - 1);
      QTest::keyClick(focus, Qt::Key_Home);
      QCOMPARE(view->Current(), 0);
      QCOMPARE(view->Method(), TStepMethod::Classic);
    }
  }

  void MethodSwitchRecordsTheOtherMethod() {
    Enter(kPaths);
    TStepView* view = PressF7();
    QVERIFY(view);
    const QString classicLast = view->StepList->item(view->Count() - 1)->text();
    const int classicCount = view->Count();
    view->Go(2);
    view->MethodBox->setCurrentIndex(view->MethodBox->findData(static_cast<int>(TStepMethod::Window)));
    QCOMPARE(view->Record().Method, TStepMethod::Window);
    QCOMPARE(view->Current(), 0);
    QVERIFY(view->Pages().Count() == view->StepList->count());
    QVERIFY(view->Count() != classicCount || view->Record().Method == TStepMethod::Window);
    // The same answer both ways.
    const std::int64_t windowTotal = view->Record().Total;
    view->MethodBox->setCurrentIndex(view->MethodBox->findData(static_cast<int>(TStepMethod::Classic)));
    QCOMPARE(view->Record().Method, TStepMethod::Classic);
    QCOMPARE(view->Count(), classicCount);
    QCOMPARE(view->StepList->item(view->Count() - 1)->text(), classicLast);
    QCOMPARE(view->Record().Total, windowTotal);
    // A view opened again keeps the method chosen.
    view->MethodBox->setCurrentIndex(view->MethodBox->findData(static_cast<int>(TStepMethod::Window)));
    StepAction()->trigger();
    QCOMPARE(view->Method(), TStepMethod::Window);
    QCOMPARE(view->MethodBox->currentData().toInt(), static_cast<int>(TStepMethod::Window));
  }

  void CtrlCCopiesTheStepAsText() {
    Enter(kWorkers);
    TStepView* view = PressF7();
    QVERIFY(view);
    QApplication::setActiveWindow(view);  // as a click on it would
    QVERIFY(QTest::qWaitForWindowActive(view));
    view->Go(2);
    view->Table->setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(view->Table, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2 + 1 + 4);
    QCOMPARE(lines[0], QString("Итерация 1: 3 линии < 4, вычитаем 6"));
    QCOMPARE(lines[1], view->Sentence->toPlainText());
    QCOMPARE(lines[2], QString("\t1\t2\t3+\t4"));
    // Prepared: 13 14 0 8 / 40 0 12 40 / 6 64 0 66 / 0 1 90 0, stars as the record has them.
    const TTableau& t = view->Pages().Table(2);
    const QList<QList<int>> numbers{{13, 14, 0, 8}, {40, 0, 12, 40}, {6, 64, 0, 66}, {0, 1, 90, 0}};
    for (int r = 1; r <= 4; ++r) {
      QStringList expected{QString::number(r) + (r % 2 ? "+" : "")};
      for (int c = 1; c <= 4; ++c) expected << QString::number(numbers[r - 1][c - 1]) + (t.Star(r, c) ? "*" : "");
      QCOMPARE(lines[2 + r], expected.join('\t'));
    }
  }

  void SavesTheReportOfTheMethodShown() {
    Enter(kWorkers);
    TStepView* view = PressF7();
    QVERIFY(view);
    QString opened;
    view->Report().DialogOptions = QFileDialog::DontUseNativeDialog;
    view->Report().OpenUrl = [&opened](const QUrl& url) {
      opened = url.toLocalFile();
      return true;
    };
    QTemporaryDir dir;
    for (const TStepMethod method : {TStepMethod::Classic, TStepMethod::Window}) {
      view->MethodBox->setCurrentIndex(view->MethodBox->findData(static_cast<int>(method)));
      const QString path = dir.filePath(method == TStepMethod::Classic ? "classic.html" : "window.html");
      TSaveAnswer answer(path);
      Click(view->SaveButton);
      QCOMPARE(answer.Filters.size(), 2);
      QCOMPARE(answer.Filters[0], method == TStepMethod::Classic
                                      ? QString("Ход решения классическим методом учебников (*.html *.htm)")
                                      : QString("Ход решения, как его ведёт окно (*.html *.htm)"));
      QCOMPARE(opened, path);
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString html = QString::fromUtf8(file.readAll());
      QCOMPARE(html.contains("классический венгерский метод"), method == TStepMethod::Classic);
      QVERIFY(html.contains("140"));
    }
  }

  // A cell that is not a number: the error box of "Расчёт", that cell current, no view.
  void BadCellRefuses_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("letters") << "abc";
    QTest::newRow("empty") << "";
    QTest::newRow("star of a display") << "*";
    QTest::newRow("beyond 32 bits") << "2147483648";
  }
  void BadCellRefuses() {
    QFETCH(QString, text);
    Enter(kWorkers);
    Form1->StringGrid1->SetCells(2, 3, text.toStdString());
    Form1->StringGrid1->SetCurrentCell(1, 1);
    TModalBoxes boxes;
    QApplication::setActiveWindow(Form1);
    QTest::keyClick(Form1->StringGrid1, Qt::Key_F7);
    QCOMPARE(boxes.Seen.size(), 1);
    QCOMPARE(boxes.Seen[0].Text, QString("'%1' is not a valid integer value.").arg(text));
    QCOMPARE(boxes.Seen[0].Icon, QMessageBox::Critical);
    QVERIFY(View() == nullptr);
    QCOMPARE(Form1->StringGrid1->Col(), 2);
    QCOMPARE(Form1->StringGrid1->Row(), 3);
    // The same box as "Расчёт" gives.
    Click(Form1->BitBtn1);
    QCOMPARE(boxes.Seen.size(), 2);
    QCOMPARE(boxes.Seen[1].Text, boxes.Seen[0].Text);
    QCOMPARE(boxes.Seen[1].Title, boxes.Seen[0].Title);
  }

  // The view leaves the grid, the solver's matrices and what "Заценить" shows alone.
  void GridAndResultUnchanged() {
    Enter(kWorkers, true);
    {
      TModalBoxes boxes;
      Click(Form1->BitBtn1);
      QCOMPARE(boxes.Seen.size(), 1);
    }
    const Matrix grid = GridMatrix(4);
    const std::vector<TCell> work(&WorkMatrix[0][0], &WorkMatrix[0][0] + MatrixSize * MatrixSize);
    const std::vector<std::int32_t> cost(&CostMatrix[0][0], &CostMatrix[0][0] + MatrixSize * MatrixSize);
    const int bound = MatrixBound;
    TStepView* view = PressF7();
    QVERIFY(view);
    view->MethodBox->setCurrentIndex(view->MethodBox->findData(static_cast<int>(TStepMethod::Window)));
    view->Go(view->Count() - 1);
    view->MethodBox->setCurrentIndex(view->MethodBox->findData(static_cast<int>(TStepMethod::Classic)));
    view->close();
    QCOMPARE(GridMatrix(4), grid);
    QCOMPARE(MatrixBound, bound);
    QVERIFY(Form1->HasResult());
    QVERIFY(std::equal(cost.begin(), cost.end(), &CostMatrix[0][0]));
    for (std::size_t i = 0; i < work.size(); ++i) {
      const TCell& cell = (&WorkMatrix[0][0])[i];
      QVERIFY(cell.Value == work[i].Value && cell.Mark == work[i].Mark);
    }
    QVERIFY(Form1->History().Stack().count() > 0);
    const int undo = Form1->History().Stack().count();
    Click(Form1->BitBtn2);
    Matrix shown;
    for (int r = 1; r <= 4; ++r) {
      QStringList row;
      for (int c = 1; c <= 4; ++c) row << QString::fromStdString(ResultText(c, r));
      shown << row;
    }
    QCOMPARE(GridMatrix(4), shown);
    QCOMPARE(Form1->History().Stack().count(), undo + 1);
  }
};

WINDOW_TEST_MAIN(TestSteps)
#include "tst_steps.moc"
