// The main window: the matrix grid, the problem-type choice, the order box and the four
// command buttons.
//
// The road of one calculation: the user types the order into Edit1 (Edit1KeyPress lets
// only digits and Backspace through) and presses "OK" (Button1Click): MatrixBound becomes
// N + 1 and the grid N + 1 rows by N + 1 columns, row 0 and column 0 being its header.
// The user fills the matrix cells and presses "Принять настройки" (BitBtn3Click), which
// finds the order box and every cell non-empty and makes "Расчёт" and "Заценить" usable
// for good. "Расчёт" (BitBtn1Click) converts each cell's text into WorkMatrix and
// CostMatrix, column by column, lets the solver's Calculate run the method for the
// checked problem type, and shows "Результат: " with the exact total. "Заценить"
// (BitBtn2Click) writes WorkMatrix back into the grid: "*" on each assigned cell, the
// reduced number elsewhere. Ctrl+V and Ctrl+C in the grid (StringGrid1KeyDown) paste a
// block of texts into the matrix cells and copy the selected block. After a completed
// calculation, "Сохранить ход решения…" (Ctrl+Shift+S, ReportCommand.h) saves the report
// of its every step as an HTML file and opens it in the browser.
//
// The window holds no data of its own: the matrix lives in the grid's texts, the order
// in Edit1's text, the problem type in RadioGroup1's first button; the solver's state
// is module-level (matrices.h).
#pragma once

#include "Forms.h"
#include "Grids.h"
#include "ReportCommand.h"
#include "StdCtrls.h"

class TForm1 : public TForm {
 public:  // the controls, bound by name from the stored layout
  TStringGrid* StringGrid1 = nullptr;
  TBitBtn* BitBtn1 = nullptr;
  TBitBtn* BitBtn2 = nullptr;
  TRadioGroup* RadioGroup1 = nullptr;
  TLabel* Label1 = nullptr;
  TBitBtn* BitBtn3 = nullptr;
  TEdit* Edit1 = nullptr;
  TButton* Button1 = nullptr;

  // The event handlers, bound by name from the stored layout.
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void FormCreate(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void Edit1KeyPress(TObject* Sender, char& Key);
  void Button1Click(TObject* Sender);
  void StringGrid1KeyDown(TObject* Sender, int& Key, TShiftState Shift);

  // "Сохранить ход решения…" (Ctrl+Shift+S): the report of the last calculation.
  TReportCommand& Report() { return *report_; }

  // The stored layout (Unit1Layout.cpp) and the names it binds.
  static const TFormDesc& Layout();
  static const TPublished& Published();

 private:
  TReportCommand* report_ = nullptr;  // owned by the window
};

extern TForm1* Form1;
