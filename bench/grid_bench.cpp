// The window's grid with a matrix of order 200: how long the program takes, from the
// command to the grid painted, to show a pasted or opened matrix, and to take the order.
// Runs the real window on the offscreen platform; processor time is the figure to read
// on a busy machine.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <cstdlib>

#include "Forms.h"
#include "Unit1.h"
#include "matrices.h"

namespace {

constexpr int kOrder = 200;

// A block of order 200 as a spreadsheet copies it: tab-separated lines of numbers.
QString Block() {
  QRandomGenerator random(2024);
  QString text;
  for (int r = 0; r < kOrder; ++r) {
    QStringList line;
    for (int c = 0; c < kOrder; ++c) line << QString::number(random.bounded(0, 100000));
    text += line.join('\t') + "\r\n";
  }
  return text;
}

void Order(int n) {
  Form1->Edit1->setText(QString::number(n));
  Form1->Button1Click(Form1->Button1);
}

// Events handled and the window painted, as the user would see it.
void Show() {
  QApplication::processEvents();
  Form1->repaint();
}

void Paste() {
  int key = 'V';
  Form1->StringGrid1->SetCurrentCell(1, 1);
  Form1->StringGrid1KeyDown(Form1->StringGrid1, key, TShiftState::Ctrl);
}

void EmptyGrid(int n) {
  for (int c = 1; c <= n; ++c)
    for (int r = 1; r <= n; ++r) Form1->StringGrid1->SetCells(c, r, "");
}

// Ctrl+V of an order-200 block into a grid already of order 200.
void PasteIntoOrder200(benchmark::State& state) {
  QApplication::clipboard()->setText(Block());
  Order(kOrder);
  Show();
  for (auto _ : state) {
    state.PauseTiming();
    EmptyGrid(kOrder);
    Show();
    state.ResumeTiming();
    Paste();
    Show();
  }
}

// "OK" from order 6 to order 200 with the cells already filled.
void OrderFrom6To200(benchmark::State& state) {
  QApplication::clipboard()->setText(Block());
  Order(kOrder);
  Paste();
  for (auto _ : state) {
    state.PauseTiming();
    Order(6);
    Show();
    state.ResumeTiming();
    Order(kOrder);
    Show();
  }
}

// Ctrl+V of an order-200 block at column 1, row 1 of a grid of order 6: the paste grows
// the order to 200.
void PasteGrowingFrom6(benchmark::State& state) {
  QApplication::clipboard()->setText(Block());
  for (auto _ : state) {
    state.PauseTiming();
    Order(6);
    EmptyGrid(kOrder);
    Show();
    state.ResumeTiming();
    Paste();
    Show();
  }
}

// The open of an order-200 file into a grid of order 6, as the dialog's choice opens it.
void OpenOrder200(benchmark::State& state) {
  const QString path = QDir::temp().filePath("grid_bench_order200.txt");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    state.SkipWithError("cannot write the matrix file");
    return;
  }
  file.write(Block().toUtf8());
  file.close();
  for (auto _ : state) {
    state.PauseTiming();
    Order(6);
    EmptyGrid(kOrder);
    Show();
    state.ResumeTiming();
    Form1->LoadFile(path);
    Show();
  }
  QFile::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  TApplication application(argv[0]);
  Application->CreateForm(Form1);
  Form1->show();
  benchmark::RegisterBenchmark("Grid/PasteIntoOrder200", PasteIntoOrder200)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Grid/OrderFrom6To200", OrderFrom6To200)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Grid/PasteGrowingFrom6", PasteGrowingFrom6)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Grid/OpenOrder200", OpenOrder200)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
