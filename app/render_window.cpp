// Renders the main window into PNG pictures for the documentation: as start-up leaves
// it, and after a small matrix was accepted, calculated and displayed.
// Usage: render-window <folder>   (run with QT_QPA_PLATFORM=offscreen where no display is)
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

#include "Forms.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: render-window <folder>\n");
    return 2;
  }
  TApplication application(argv[0]);
  Application->CreateForm(Form1);
  Form1->show();
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!Form1->grab().save(folder.filePath("window.png"))) return 1;

  // The result box would wait for a click: close it as soon as it is up.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
  });
  closer.start(10);
  const int matrix[6][6] = {{7, 3, 9, 4, 8, 6}, {2, 8, 5, 6, 1, 9}, {6, 4, 3, 8, 7, 2},
                            {9, 6, 8, 1, 5, 4}, {3, 9, 2, 7, 6, 8}, {5, 1, 7, 9, 4, 3}};
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 6; ++c) Form1->StringGrid1->SetCells(c, r, std::to_string(matrix[r - 1][c - 1]));
  Form1->RadioGroup1->Buttons(1)->SetChecked(true);
  Form1->BitBtn3->click();
  Form1->BitBtn1->click();
  Form1->BitBtn2->click();
  Form1->StringGrid1->clearSelection();
  return Form1->grab().save(folder.filePath("window-result.png")) ? 0 : 1;
}
