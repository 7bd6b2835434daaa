// A fresh main window for each test, built as start-up builds it, shown and active, over
// zero-filled matrices.
#pragma once

#include <QApplication>
#include <QTest>

#include <cstring>

#include "Forms.h"
#include "Unit1.h"
#include "matrices.h"

inline void OpenWindow() {
  std::memset(WorkMatrix, 0, sizeof WorkMatrix);
  std::memset(CostMatrix, 0, sizeof CostMatrix);
  MatrixBound = 0;
  Application->CreateForm(Form1);
  Form1->show();
  QApplication::setActiveWindow(Form1);
  QVERIFY(QTest::qWaitForWindowActive(Form1));
}

inline void CloseWindow() {
  delete Form1;
  Form1 = nullptr;
}

inline QString CellText(int col, int row) {
  return QString::fromStdString(Form1->StringGrid1->Cells(col, row));
}

#define WINDOW_TEST_MAIN(Class)                \
  int main(int argc, char* argv[]) {           \
    QApplication app(argc, argv);              \
    TApplication application(argv[0]);         \
    Class test;                                \
    return QTest::qExec(&test, argc, argv);    \
  }
