#include "Unit1.h"

#include <cstdint>
#include <string>

#include "CellText.h"
#include "Dialogs.h"
#include "SysUtils.h"
#include "matrices.h"
#include "method.h"

TForm1* Form1 = nullptr;

namespace {

// Orders the matrices hold. The commands refuse any other before they change anything.
bool OrderInRange(const TEdit& edit) {
  const std::int32_t n = StrToInt(edit.Text());
  if (n >= 0 && n <= MaxOrder) return true;
  ShowMessage("Размерность матрицы должна быть от 0 до 200");
  return false;
}

}  // namespace

void TForm1::FormCreate(TObject*) {
  RadioGroup1->Buttons(0)->SetChecked(true);
  MatrixBound = StrToInt(Edit1->Text()) + 1;
  StringGrid1->SetRowCount(StrToInt(Edit1->Text()) + 1);
  StringGrid1->SetColCount(StrToInt(Edit1->Text()) + 1);
  report_ = new TReportCommand(*this);
}

// The order box takes digits and Backspace; every other typed character is discarded.
void TForm1::Edit1KeyPress(TObject*, char& Key) {
  if (Key == 8) return;
  if (Key >= '0' && Key <= '9') return;
  Key = 0;
}

// "OK": applies the order. Each step converts the order box anew.
void TForm1::Button1Click(TObject*) {
  if (!OrderInRange(*Edit1)) return;
  MatrixBound = StrToInt(Edit1->Text()) + 1;
  StringGrid1->SetRowCount(StrToInt(Edit1->Text()) + 1);
  StringGrid1->SetColCount(StrToInt(Edit1->Text()) + 1);
}

// "Принять настройки": applies the order, finds every matrix cell filled (column by
// column, each from the top), then makes "Расчёт" and "Заценить" usable for good.
void TForm1::BitBtn3Click(TObject*) {
  if (Edit1->Text().empty()) {
    ShowMessage("Не заполнена размерность матрицы");
    return;
  }
  if (!OrderInRange(*Edit1)) return;
  MatrixBound = StrToInt(Edit1->Text()) + 1;
  StringGrid1->SetRowCount(StrToInt(Edit1->Text()) + 1);
  StringGrid1->SetColCount(StrToInt(Edit1->Text()) + 1);
  const std::int32_t columns = StrToInt(Edit1->Text());
  for (std::int32_t c = 1; c <= columns; ++c) {
    const std::int32_t rows = StrToInt(Edit1->Text());
    for (std::int32_t r = 1; r <= rows; ++r) {
      if (StringGrid1->Cells(c, r).empty()) {
        ShowMessage("В матрице заполнены не все поля");
        return;
      }
    }
  }
  BitBtn1->SetEnabled(true);
  BitBtn2->SetEnabled(true);
}

// "Расчёт": loads the grid column by column into both matrices (a cell that is not a
// number ends the command there), solves for the checked problem type, shows the total.
void TForm1::BitBtn1Click(TObject*) {
  report_->Forget();
  const int n = MatrixBound - 1;
  for (int c = 1; c <= n; ++c) {
    for (int r = 1; r <= n; ++r) {
      WorkMatrix[c][r].Value = StrToInt(StringGrid1->Cells(c, r));
      CostMatrix[c][r] = StrToInt(StringGrid1->Cells(c, r));
    }
  }
  const TProblemType type =
      RadioGroup1->Buttons(0)->Checked() ? TProblemType::Maximum : TProblemType::Minimum;
  const std::int64_t total = Calculate(type);
  report_->Remember(type);
  ShowMessage("Результат: " + IntToStr(total));
}

// "Заценить": writes the matrix the last calculation left into the grid, "*" on each
// starred cell.
void TForm1::BitBtn2Click(TObject*) {
  for (int c = 1; c < MatrixBound; ++c)
    for (int r = 1; r < MatrixBound; ++r) StringGrid1->SetCells(c, r, ResultText(c, r));
}

// Ctrl+V pastes a block of texts into the matrix cells from the current cell rightwards
// and downwards, dropping what falls outside; Ctrl+C copies the selected block as
// tab-separated lines.
void TForm1::StringGrid1KeyDown(TObject*, int& Key, TShiftState Shift) {
  if (!Has(Shift, TShiftState::Ctrl) || Has(Shift, TShiftState::Alt)) return;
  if (Key == 'V') {
    const TCellBlock block = SplitCellBlock(ClipboardText());
    const int lastCol = StringGrid1->ColCount() - 1;
    const int lastRow = StringGrid1->RowCount() - 1;
    const int top = StringGrid1->Row();
    const int left = StringGrid1->Col();
    for (std::size_t i = 0; i < block.size(); ++i) {
      const int r = top + static_cast<int>(i);
      if (r < 1 || r > lastRow) continue;
      for (std::size_t j = 0; j < block[i].size(); ++j) {
        const int c = left + static_cast<int>(j);
        if (c >= 1 && c <= lastCol) StringGrid1->SetCells(c, r, block[i][j]);
      }
    }
    Key = 0;
  } else if (Key == 'C') {
    const TGridRect s = StringGrid1->Selection();
    TCellBlock block;
    for (int r = s.Top; r <= s.Bottom; ++r) {
      auto& line = block.emplace_back();
      for (int c = s.Left; c <= s.Right; ++c) line.push_back(StringGrid1->Cells(c, r));
    }
    SetClipboardText(JoinCellBlock(block));
    Key = 0;
  }
}
