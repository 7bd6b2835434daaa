// The step view ("Показать ход решения…", F7) at order 200: how long the program takes,
// from the command to the view painted, to read the grid, solve with its record and show
// the first step, for either method; and how long a move to the next step takes, from the
// command to the whole window repainted, over every step of the solve (the mean and the
// slowest move, in wall-clock and in processor time, are reported as counters). Runs the real windows on the offscreen platform;
// processor time is the figure to read on a busy machine.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QRandomGenerator>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "Forms.h"
#include "StepView.h"
#include "Unit1.h"
#include "matrices.h"

namespace {

constexpr int kOrder = 200;

// The grid filled with an order-200 matrix of numbers 0..99 999 (`seed`), or of numbers
// 0..9, whose many ties make long solves.
void Fill(quint32 seed, int bound) {
  Form1->Edit1->setText(QString::number(kOrder));
  Form1->Button1Click(Form1->Button1);
  QRandomGenerator random(seed);
  for (int c = 1; c <= kOrder; ++c)
    for (int r = 1; r <= kOrder; ++r)
      Form1->StringGrid1->SetCells(c, r, std::to_string(random.bounded(0, bound)));
  Form1->RadioGroup1->Buttons(1)->SetChecked(true);
}

QAction* StepAction() {
  for (QAction* a : Form1->Actions().Menu().actions())
    if (a->text() == "Показать ход решения…") return a;
  return nullptr;
}

TStepView* View() { return Form1->findChild<TStepView*>(); }

void Paint(TStepView& view) {
  QApplication::processEvents();
  view.repaint();
}

void SetMethod(TStepView& view, TStepMethod method) {
  view.MethodBox->setCurrentIndex(view.MethodBox->findData(static_cast<int>(method)));
}

// F7 on an order-200 grid, the view painted on its first step.
void Open(benchmark::State& state, TStepMethod method, int bound) {
  Fill(2024, bound);
  StepAction()->trigger();
  SetMethod(*View(), method);
  for (auto _ : state) {
    StepAction()->trigger();
    Paint(*View());
  }
  state.counters["steps"] = View()->Count();
}

// The processor time of this process, in milliseconds.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Every step in turn, from the first to the last, each move painted.
void Walk(benchmark::State& state, TStepMethod method, int bound) {
  Fill(2024, bound);
  StepAction()->trigger();
  TStepView& view = *View();
  SetMethod(view, method);
  Paint(view);
  double slowest = 0;
  double total = 0;
  double painting = 0;
  double cpu = 0;
  double slowestCpu = 0;
  std::int64_t moves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    view.Go(0);
    Paint(view);
    state.ResumeTiming();
    for (int i = 1; i < view.Count(); ++i) {
      const double startCpu = CpuMs();
      const auto start = std::chrono::steady_clock::now();
      view.Go(i);
      const auto moved = std::chrono::steady_clock::now();
      Paint(view);
      const auto end = std::chrono::steady_clock::now();
      const double ms = std::chrono::duration<double, std::milli>(end - start).count();
      const double cpuMs = CpuMs() - startCpu;
      cpu += cpuMs;
      slowestCpu = std::max(slowestCpu, cpuMs);
      painting += std::chrono::duration<double, std::milli>(end - moved).count();
      slowest = std::max(slowest, ms);
      total += ms;
      ++moves;
    }
  }
  state.counters["steps"] = view.Count();
  state.counters["mean_move_ms"] = moves > 0 ? total / static_cast<double>(moves) : 0;
  state.counters["slowest_move_ms"] = slowest;
  state.counters["mean_paint_ms"] = moves > 0 ? painting / static_cast<double>(moves) : 0;
  state.counters["mean_move_cpu_ms"] = moves > 0 ? cpu / static_cast<double>(moves) : 0;
  state.counters["slowest_move_cpu_ms"] = slowestCpu;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  TApplication application(argv[0]);
  Application->CreateForm(Form1);
  Form1->show();
  for (const auto& [name, method] : {std::pair{"Classic", TStepMethod::Classic}, {"Window", TStepMethod::Window}})
    for (const auto& [kind, bound] : {std::pair{"0..99999", 100000}, {"0..9", 10}}) {
      benchmark::RegisterBenchmark((std::string("StepView/Open/") + name + "/" + kind).c_str(),
                                   [method, bound](benchmark::State& s) { Open(s, method, bound); })
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((std::string("StepView/EveryStep/") + name + "/" + kind).c_str(),
                                   [method, bound](benchmark::State& s) { Walk(s, method, bound); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
