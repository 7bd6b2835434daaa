// "Сохранить ход решения…" driven as a user drives it: an item of the grid's context
// menu, greyed before a calculation; the shortcut opens the save dialog with a proposed
// name, the saved file is the report of the calculation and is handed to the browser; a
// file that cannot be written gets the error box and leaves the window's result as it was.
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ModalBoxes.h"
#include "WindowFixture.h"

namespace {

// Fills an order-3 grid as the cells' texts and runs "Принять настройки" and "Расчёт",
// closing the result box.
void Calculate(const QList<QStringList>& rows, bool maximum) {
  Form1->Edit1->SetText("3");
  QTest::mouseClick(Form1->Button1, Qt::LeftButton);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) Form1->StringGrid1->SetCells(c + 1, r + 1, rows[r][c].toStdString());
  Form1->RadioGroup1->Buttons(maximum ? 0 : 1)->SetChecked(true);
  TModalBoxes boxes;
  QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  QCOMPARE(boxes.Seen.size(), 1);
}

// Answers the save dialog the next action opens: records the name it proposes, then
// accepts `path` (or cancels when it is empty).
class TSaveDialogAnswer {
 public:
  explicit TSaveDialogAnswer(QString path, QString filter = {}) : path_(std::move(path)), filter_(std::move(filter)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog || dialog->property("seen").toBool()) return;
      dialog->setProperty("seen", true);
      Proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
      Filters = dialog->nameFilters();
      if (!filter_.isEmpty()) dialog->selectNameFilter(filter_);
      if (path_.isEmpty()) {
        dialog->reject();
      } else {
        dialog->selectFile(path_);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, which is protected there
      }
    });
    timer_.start();
  }
  QString Proposed;
  QStringList Filters;

 private:
  QString path_;
  QString filter_;
  QTimer timer_;
};

}  // namespace

class TestReport : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    OpenWindow();
    Form1->Report().DialogOptions = QFileDialog::DontUseNativeDialog;
    Form1->Report().OpenUrl = [this](const QUrl& url) {
      opened_ << url;
      return true;
    };
    opened_.clear();
  }
  void cleanup() { CloseWindow(); }

  void GreyedUntilACalculationCompletes() {
    // The item of the grid's context menu is the action with the shortcut.
    QVERIFY(Form1->Actions().Menu().actions().contains(Form1->Report().Action));
    QVERIFY(!Form1->Report().Action->isEnabled());
    Calculate({{"1", "2", "3"}, {"2", "4", "6"}, {"3", "6", "9"}}, false);
    QVERIFY(Form1->Report().Action->isEnabled());
    // A calculation that stops at a cell that is not a number leaves nothing to report.
    Form1->StringGrid1->SetCells(2, 2, "abc");
    TModalBoxes boxes;
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    QCOMPARE(boxes.Seen.size(), 1);
    QVERIFY(!Form1->Report().Action->isEnabled());
  }

  void ShortcutSavesTheReportAndOpensIt() {
    Calculate({{"1", "2", "3"}, {"2", "4", "6"}, {"3", "6", "9"}}, false);
    const std::vector<TCell> before(&WorkMatrix[0][0], &WorkMatrix[0][0] + MatrixSize * MatrixSize);
    QTemporaryDir dir;
    const QString path = dir.filePath("отчёт.html");
    TSaveDialogAnswer answer(path);
    // A closed box may leave no window active; the user's keys go to the main window.
    QApplication::setActiveWindow(Form1);
    QTest::keyClick(Form1->StringGrid1, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(answer.Proposed, QString("ход-решения-3x3-min.html"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY(html.contains("<p class=\"total\">Результат: 10</p>"));
    QVERIFY(html.contains("<h2>Итерация 1</h2>"));
    QCOMPARE(opened_, QList<QUrl>{QUrl::fromLocalFile(path)});
    // What "Заценить" would show is untouched by the report's rerun.
    for (std::size_t i = 0; i < before.size(); ++i) {
      const TCell& cell = (&WorkMatrix[0][0])[i];
      QVERIFY(cell.Value == before[i].Value && cell.Mark == before[i].Mark);
    }
  }

  // The dialog offers both methods as two file types; the second saves the classic method.
  void ClassicMethodIsTheSecondFileType() {
    Calculate({{"1", "2", "3"}, {"2", "4", "6"}, {"3", "6", "9"}}, false);
    QTemporaryDir dir;
    const QString path = dir.filePath("классический.html");
    TSaveDialogAnswer answer(path, "Ход решения классическим методом учебников (*.html *.htm)");
    Form1->Report().Action->trigger();
    QCOMPARE(answer.Filters, (QStringList{"Ход решения, как его ведёт окно (*.html *.htm)",
                                          "Ход решения классическим методом учебников (*.html *.htm)",
                                          "Все файлы (*)"}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY(html.contains("классический венгерский метод"));
    QVERIFY(html.contains("= 10</p>"));
    QCOMPARE(opened_, QList<QUrl>{QUrl::fromLocalFile(path)});
  }

  // The report is of the problem its numbers were solved as, even once the other type is
  // chosen (which ends the grid's result), and its dialog starts where the grid's file is.
  void NamesTheTypeItWasSolvedAs() {
    QTemporaryDir dir;
    const QString matrix = dir.filePath("m.txt");
    QFile file(matrix);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1\t2\t3\n2\t4\t6\n3\t6\t9\n");
    file.close();
    Form1->OpenMatrix(matrix);
    Form1->RadioGroup1->Buttons(1)->SetChecked(true);
    TModalBoxes boxes;
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    QCOMPARE(boxes.Seen.size(), 1);
    QTest::mouseClick(Form1->RadioGroup1->Buttons(0), Qt::LeftButton);
    QVERIFY(Form1->RadioGroup1->Buttons(0)->Checked());
    QVERIFY(Form1->Report().Action->isEnabled());
    QString folder;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        if (folder.isEmpty()) folder = dialog->directory().absolutePath();
        dialog->selectFile(dir.filePath("r.html"));
        static_cast<QDialog*>(dialog)->accept();
      }
    });
    timer.start();
    Form1->Report().Action->trigger();
    QCOMPARE(folder, QFileInfo(matrix).absolutePath());
    QFile report(dir.filePath("r.html"));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(report.readAll());
    QVERIFY(html.contains("Задача на минимум"));
    QVERIFY(!html.contains("Задача на максимум"));
    QVERIFY(html.contains("Результат: 10"));
  }

  void CancelWritesNothing() {
    Calculate({{"4", "1", "3"}, {"2", "0", "5"}, {"3", "2", "2"}}, true);
    TSaveDialogAnswer answer("");
    Form1->Report().Action->trigger();
    QCOMPARE(answer.Proposed, QString("ход-решения-3x3-max.html"));
    QVERIFY(opened_.isEmpty());
  }

  void UnwritableFileGetsTheErrorBox() {
    Calculate({{"1", "2", "3"}, {"2", "4", "6"}, {"3", "6", "9"}}, false);
    QTemporaryDir dir;
    const QString path = dir.filePath("нет/отчёт.html");
    TModalBoxes boxes;
    QVERIFY(!Form1->Report().SaveTo(path));
    QCOMPARE(boxes.Seen.size(), 1);
    QCOMPARE(boxes.Seen[0].Icon, QMessageBox::Critical);
    QVERIFY2(boxes.Seen[0].Text.startsWith("Не удалось сохранить ход решения в файл «"), qPrintable(boxes.Seen[0].Text));
    QVERIFY(boxes.Seen[0].Text.contains("папки"));
    QVERIFY(!QFile::exists(path));
    QVERIFY(opened_.isEmpty());
    // Nothing is lost: the report can still be saved elsewhere.
    QVERIFY(Form1->Report().Action->isEnabled());
    QVERIFY(Form1->Report().SaveTo(dir.filePath("отчёт.html")));
  }

 private:
  QList<QUrl> opened_;
};

WINDOW_TEST_MAIN(TestReport)
#include "tst_report.moc"
