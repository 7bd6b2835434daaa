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
// reduced number elsewhere, but only while that matrix belongs to the grid: a completed
// calculation makes it so; any change of a cell's text other than the display itself,
// a load that stopped at a bad cell and another order undo it.
// Ctrl+V and Ctrl+C in the grid paste a block of texts into the matrix cells (growing the
// order when it does not fit) and copy the selected block; Delete empties the selected
// cells. Ctrl+O and Ctrl+S open and save a matrix file, and a file dropped on the window
// opens too. Ctrl+Z undoes, and Ctrl+Y or Ctrl+Shift+Z redoes, each change to the grid,
// the typing in one cell included. The grid's context menu (right button, menu key,
// Shift+F10) offers the same commands and the files opened last.
// Once the grid has a file (opened or saved), the title names it and carries the
// modified marker while the matrix differs from it; closing the window or opening another
// file then asks whether to save the changes, and so it does for typed work without a
// file. A file holds the matrix as entered: while the grid shows a result, saving writes
// the texts that result was computed from, and the display itself changes nothing to save.
// After a completed calculation, "Сохранить ход решения…" (Ctrl+Shift+H, also in the
// grid's menu, ReportCommand.h) saves the report of its every step as an HTML file and
// opens it in the browser.
//
// The matrix lives in the grid's texts, the order in Edit1's text, the problem type in
// RadioGroup1's first button; the solver's state is module-level (matrices.h). The
// window itself keeps whether the solver's matrix is the grid's result, the history of
// grid changes (GridHistory.h) and its actions (GridActions.h).
#pragma once

#include <QString>

#include <memory>

#include "Forms.h"
#include "GridActions.h"
#include "GridHistory.h"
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

  // "Сохранить ход решения…" (Ctrl+Shift+H): the report of the last calculation.
  TReportCommand& Report() { return *report_; }

  // The commands the actions call. OpenMatrix is what a dropped file, a recent file and
  // the command line lead to: the question about unsaved changes, then the load.
  void OpenClick();
  // Ctrl+S: saves to the grid's file, or asks for one when the grid has none.
  void SaveClick();
  // "Сохранить как…": always asks for the file.
  void SaveAsClick();
  void OpenMatrix(const QString& path);
  // The load itself, without the question: the matrix of the file, or the message why
  // there is none.
  void LoadFile(const QString& path);
  // Writes the matrix (MatrixToSave) to `path`; an order-0 grid, or cells that the file
  // could not give back as they are, get a message instead. Returns whether the file was
  // written.
  bool SaveMatrix(const QString& path);
  // The N x N texts a save writes: the grid's cells, except while they show a result
  // ("Заценить"), when they are the texts that result was computed from.
  TCellBlock MatrixToSave() const;
  // Whether closing would lose anything: with a file, the matrix to save differs from
  // what the file holds; without one, any cell of the matrix holds a text.
  bool Modified() const;
  // Where the file dialogs start: the folder of the grid's file, else of the last file
  // used; empty (the working folder) when there is none.
  QString DialogFolder() const;
  void PasteCells();
  void CopyCells();
  void DeleteCells();

  // While Modified: "Сохранить изменения?" with save, discard and cancel; without a file,
  // "Сохранить" asks for one first. Returns whether the caller may go on (saved,
  // discarded, or nothing to ask).
  bool ConfirmDiscard();
  // The file the grid was last opened from or saved to; empty when none.
  const QString& FileName() const { return file_; }

  // Whether WorkMatrix holds the result of a calculation on the grid as it stands.
  bool HasResult() const;
  TGridHistory& History() { return *history_; }
  TGridActions& Actions() { return *actions_; }

  // The stored layout (Unit1Layout.cpp) and the names it binds.
  static const TFormDesc& Layout();
  static const TPublished& Published();

 private:
  void ApplyBoxOrder(const char* step);
  TReportCommand* report_ = nullptr;  // owned by the window
  void CreateCommands();
  // Applies the order n as "OK" does; a result of another order no longer belongs.
  void ApplyOrder(int n);
  TOrderState CaptureOrder() const;
  void RestoreOrder(const TOrderState& order, const TOrderState& leaving);
  void UpdateTitle();
  TCellBlock GridBlock() const;  // the grid's N x N texts, row by row

  bool hasResult_ = false;
  unsigned long long resultRevision_ = 0;  // the grid's revision the result belongs to
  TCellBlock calculated_;  // the texts the last completed calculation read
  // The texts the last display wrote, and those its result was computed from.
  TCellBlock shown_, shownFrom_;
  QString file_;
  std::shared_ptr<const TCellBlock> baseline_;  // what file_ holds, or the start-up grid
  std::unique_ptr<TGridHistory> history_;
  TGridActions* actions_ = nullptr;
};

extern TForm1* Form1;
