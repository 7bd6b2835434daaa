#include "Unit1.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRadioButton>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "CellText.h"
#include "Dialogs.h"
#include "MatrixFiles.h"
#include "RecentFiles.h"
#include "StepCommand.h"
#include "SysUtils.h"
#include "matrices.h"
#include "method.h"

TForm1* Form1 = nullptr;

namespace {

constexpr std::string_view kRange = "Размерность матрицы должна быть от 0 до 200";
constexpr std::string_view kNoResult = "Нет результата расчёта: сначала нажмите «Расчёт»";

// Orders the matrices hold. The commands refuse any other before they change anything.
bool OrderInRange(const TEdit& edit) {
  const std::int32_t n = StrToInt(edit.Text());
  if (n >= 0 && n <= MaxOrder) return true;
  ShowMessage(kRange);
  return false;
}

// The error box, as for an exception that ends a handler.
void ShowError(const std::string& message) {
  if (Application) Application->ShowException(std::runtime_error(message));
}

// A pasted block that would need an order above 200: its size, where it was put, and
// the order it would need.
std::string PasteTooLarge(std::size_t rows, std::size_t cols, int top, int left, std::int64_t need) {
  return "Вставляемый блок " + std::to_string(rows) + " × " + std::to_string(cols) +
         " (строк × столбцов) от строки " + std::to_string(top) + ", столбца " +
         std::to_string(left) + " требует размерности " + std::to_string(need) +
         ", а размерность матрицы должна быть от 0 до 200";
}

}  // namespace

void TForm1::FormCreate(TObject*) {
  RadioGroup1->Buttons(0)->SetChecked(true);
  MatrixBound = StrToInt(Edit1->Text()) + 1;
  StringGrid1->SetRowCount(StrToInt(Edit1->Text()) + 1);
  StringGrid1->SetColCount(StrToInt(Edit1->Text()) + 1);
  report_ = new TReportCommand(*this);
  report_->StartFolder = [this] { return DialogFolder(); };
  baseline_ = std::make_shared<const TCellBlock>(GridBlock());
  CreateCommands();
}

// The history of grid changes, the actions with their shortcuts and the grid's menu, and
// files dropped on the window.
void TForm1::CreateCommands() {
  history_ = std::make_unique<TGridHistory>(
      *StringGrid1,
      TGridHistory::TOrderAccess{
          [this] { return CaptureOrder(); },
          [this](const TOrderState& o, const TOrderState& leaving) { RestoreOrder(o, leaving); }});
  actions_ = new TGridActions(*this, *StringGrid1, *history_, [this](const QString& path) {
    DispatchEvent([&] { OpenMatrix(path); });
  });
  auto bind = [this](QAction* action, void (TForm1::*command)()) {
    connect(action, &QAction::triggered, this, [this, command] { DispatchEvent([&] { (this->*command)(); }); });
  };
  bind(actions_->Open, &TForm1::OpenClick);
  bind(actions_->Save, &TForm1::SaveClick);
  bind(actions_->SaveAs, &TForm1::SaveAsClick);
  bind(actions_->Copy, &TForm1::CopyCells);
  bind(actions_->Paste, &TForm1::PasteCells);
  bind(actions_->Delete, &TForm1::DeleteCells);
  OnDropFile = [this](TObject*, const QString& path) { OpenMatrix(path); };
  OnCloseQuery = [this](TObject*, bool& canClose) { canClose = ConfirmDiscard(); };
  StringGrid1->OnCellEdited = [this](TObject*, const TCellChange& change) {
    history_->RecordEdit(change);
  };
  QUndoStack& stack = history_->Stack();
  connect(&stack, &QUndoStack::indexChanged, this, [this] { UpdateTitle(); });
  // A result belongs to the problem type it was solved for: another choice ends it.
  for (int i = 0; i < RadioGroup1->Count(); ++i)
    connect(RadioGroup1->Buttons(i), &QRadioButton::toggled, this, [this] { hasResult_ = false; });
  actions_->Menu().addSeparator();
  actions_->AddMenuItem(report_->Action);
  new TStepCommand(*this);  // "Показать ход решения…" (F7), owned by the window
}

// The order box takes digits and Backspace; every other typed character is discarded.
void TForm1::Edit1KeyPress(TObject*, char& Key) {
  if (Key == 8) return;
  if (Key >= '0' && Key <= '9') return;
  Key = 0;
}

// Applies the order box's order as one step of the history, converting the box anew for
// each of MatrixBound, the row count and the column count; another order than the grid's
// ends the result.
void TForm1::ApplyBoxOrder(const char* step) {
  history_->Record(step, [&] {
    const int before = MatrixBound;
    MatrixBound = StrToInt(Edit1->Text()) + 1;
    StringGrid1->SetRowCount(StrToInt(Edit1->Text()) + 1);
    StringGrid1->SetColCount(StrToInt(Edit1->Text()) + 1);
    if (MatrixBound != before) hasResult_ = false;
  });
}

// "OK": applies the order.
void TForm1::Button1Click(TObject*) {
  if (!OrderInRange(*Edit1)) return;
  ApplyBoxOrder("OK");
}

// "Принять настройки": applies the order, finds every matrix cell filled (column by
// column, each from the top), then makes "Расчёт" and "Заценить" usable for good.
void TForm1::BitBtn3Click(TObject*) {
  if (Edit1->Text().empty()) {
    ShowMessage("Не заполнена размерность матрицы");
    return;
  }
  if (!OrderInRange(*Edit1)) return;
  ApplyBoxOrder("Принять настройки");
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
// number ends the command there, and the grid then has no result), solves for the
// checked problem type, shows the total.
//
// After the error box of a cell that is not a number, that cell becomes the grid's
// current cell.
void TForm1::BitBtn1Click(TObject*) {
  report_->Forget();
  hasResult_ = false;
  int col = 0, row = 0;
  try {
    LoadMatrix(MatrixBound - 1, [&](int c, int r) {
      col = c;
      row = r;
      return StrToInt(StringGrid1->Cells(c, r));
    });
  } catch (const EConvertError& e) {
    if (Application) Application->ShowException(e);
    StringGrid1->SetCurrentCell(col, row);
    StringGrid1->setFocus();
    return;
  }
  const TProblemType type =
      RadioGroup1->Buttons(0)->Checked() ? TProblemType::Maximum : TProblemType::Minimum;
  const std::int64_t total = Calculate(type);
  report_->Remember(type);
  calculated_ = GridBlock();
  hasResult_ = true;
  resultRevision_ = StringGrid1->Revision();
  ShowMessage("Результат: " + IntToStr(total));
}

// "Заценить": writes the matrix the last calculation left into the grid, "*" on each
// starred cell; without a result of the grid as it stands, says so and writes nothing.
bool TForm1::HasResult() const {
  return hasResult_ && StringGrid1->Revision() == resultRevision_;
}

void TForm1::BitBtn2Click(TObject*) {
  if (!HasResult()) {
    ShowMessage(kNoResult);
    return;
  }
  // What the display writes, and what it was computed from, are known before the grid
  // changes, so that the title never shows the display as a change to save.
  TCellBlock result(static_cast<std::size_t>(std::max(MatrixBound - 1, 0)));
  for (int r = 1; r < MatrixBound; ++r)
    for (int c = 1; c < MatrixBound; ++c) result[static_cast<std::size_t>(r - 1)].push_back(ResultText(c, r));
  shown_ = std::move(result);
  shownFrom_ = calculated_;
  history_->Record("Заценить", [&] {
    StringGrid1->BeginUpdate();
    for (int c = 1; c < MatrixBound; ++c)
      for (int r = 1; r < MatrixBound; ++r)
        StringGrid1->SetCells(c, r, shown_[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]);
    StringGrid1->EndUpdate();
  });
  resultRevision_ = StringGrid1->Revision();  // the display leaves the result the grid's
}

// Ctrl+V and Ctrl+C, also when they arrive as the platform's other paste and copy keys.
void TForm1::StringGrid1KeyDown(TObject*, int& Key, TShiftState Shift) {
  if (!Has(Shift, TShiftState::Ctrl) || Has(Shift, TShiftState::Alt)) return;
  if (Key == 'V') {
    PasteCells();
    Key = 0;
  } else if (Key == 'C') {
    CopyCells();
    Key = 0;
  }
}

// Pastes a block of texts into the matrix cells from the current cell rightwards and
// downwards. A block that does not fit grows the order as "OK" with the order it needs
// would; beyond 200 the range message, and nothing changes. Row 0 and column 0 are never
// written (they are ordinary cells only once order 0 removed the header).
void TForm1::PasteCells() {
  TCellBlock block = SplitCellBlock(ClipboardText());
  // A block copied from a spreadsheet or an editor often ends in empty lines: they are
  // line ends, not rows.
  auto emptyLine = [](const std::vector<std::string>& row) {
    return row.empty() || (row.size() == 1 && (row[0].empty() || row[0] == "\r"));
  };
  while (!block.empty() && emptyLine(block.back())) block.pop_back();
  const int top = StringGrid1->Row();
  const int left = StringGrid1->Col();
  std::int64_t need = MatrixBound - 1;
  for (std::size_t i = 0; i < block.size(); ++i) {
    const std::int64_t r = top + static_cast<std::int64_t>(i);
    const std::int64_t lastC = left + static_cast<std::int64_t>(block[i].size()) - 1;
    if (r >= 1 && lastC >= 1) need = std::max({need, r, lastC});
  }
  if (need > MaxOrder) {
    std::size_t cols = 0;
    for (const auto& line : block) cols = std::max(cols, line.size());
    ShowMessage(PasteTooLarge(block.size(), cols, top, left, need));
    return;
  }
  history_->Record("Вставить", [&] {
    if (need > MatrixBound - 1) ApplyOrder(static_cast<int>(need));
    StringGrid1->BeginUpdate();
    for (std::size_t i = 0; i < block.size(); ++i) {
      const int r = top + static_cast<int>(i);
      if (r < 1) continue;
      for (std::size_t j = 0; j < block[i].size(); ++j) {
        const int c = left + static_cast<int>(j);
        if (c >= 1) StringGrid1->SetCells(c, r, block[i][j]);
      }
    }
    StringGrid1->EndUpdate();
  });
}

// Copies the selected block as tab-separated lines.
void TForm1::CopyCells() {
  const TGridRect s = StringGrid1->Selection();
  TCellBlock block;
  for (int r = s.Top; r <= s.Bottom; ++r) {
    auto& line = block.emplace_back();
    for (int c = s.Left; c <= s.Right; ++c) line.push_back(StringGrid1->Cells(c, r));
  }
  SetClipboardText(JoinCellBlock(block));
}

// Delete: empties the selected matrix cells, as one step.
void TForm1::DeleteCells() {
  const TGridRect s = StringGrid1->Selection();
  history_->Record("Удалить", [&] {
    StringGrid1->BeginUpdate();
    for (int c = std::max(s.Left, 1); c <= s.Right; ++c)
      for (int r = std::max(s.Top, 1); r <= s.Bottom; ++r) StringGrid1->SetCells(c, r, "");
    StringGrid1->EndUpdate();
  });
}

void TForm1::OpenClick() {
  if (!ConfirmDiscard()) return;
  const QString path = actions_->AskOpenPath(DialogFolder());
  if (!path.isEmpty()) LoadFile(path);
}

void TForm1::SaveClick() {
  if (file_.isEmpty()) {
    SaveAsClick();
  } else {
    SaveMatrix(file_);
  }
}

void TForm1::SaveAsClick() {
  const QString path = actions_->AskSavePath(DialogFolder(), QFileInfo(file_).fileName());
  if (!path.isEmpty()) SaveMatrix(path);
}

QString TForm1::DialogFolder() const {
  if (!file_.isEmpty()) return QFileInfo(file_).absolutePath();
  const QStringList recent = actions_->Recent().Files();
  return recent.isEmpty() ? QString() : QFileInfo(recent.front()).absolutePath();
}

TCellBlock TForm1::GridBlock() const {
  TCellBlock rows;
  for (int r = 1; r < MatrixBound; ++r) {
    auto& row = rows.emplace_back();
    for (int c = 1; c < MatrixBound; ++c) row.push_back(StringGrid1->Cells(c, r));
  }
  return rows;
}

TCellBlock TForm1::MatrixToSave() const {
  TCellBlock rows = GridBlock();
  if (!shown_.empty() && rows == shown_) return shownFrom_;
  return rows;
}

bool TForm1::Modified() const {
  const TCellBlock rows = MatrixToSave();
  if (!file_.isEmpty()) return !baseline_ || rows != *baseline_;
  for (const auto& row : rows)
    for (const std::string& cell : row)
      if (!cell.empty()) return true;
  return false;
}

bool TForm1::ConfirmDiscard() {
  StringGrid1->CommitEdit();
  if (!Modified()) return true;
  QMessageBox box(QMessageBox::Question, Application ? Application->Title() : QString(),
                  "Сохранить изменения?",
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  if (!file_.isEmpty()) box.setInformativeText(QFileInfo(file_).fileName());
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save: {
      if (!file_.isEmpty()) return SaveMatrix(file_);
      const QString path = actions_->AskSavePath(DialogFolder(), QString());
      return !path.isEmpty() && SaveMatrix(path);
    }
    case QMessageBox::Discard:
      return true;
    default:
      return false;
  }
}

void TForm1::OpenMatrix(const QString& path) {
  if (ConfirmDiscard()) LoadFile(path);
}

// Loads a matrix file as a new matrix: every cell is emptied, hidden ones too, the order
// becomes the file's, as "OK" with it would, the fixed header row and column are as at
// start, the cells get the file's texts, and the buttons are as after an acceptance. A file the reader refuses gets the error box with its
// message, one of an order above 200 the range message, a file without a single cell
// the error box saying so; then nothing changes.
void TForm1::LoadFile(const QString& path) {
  const std::string name = ToUtf8(QFileInfo(path).fileName());
  const TOpenedMatrix m = OpenMatrixFile(QFile::encodeName(path).toStdString(), name);
  if (m.Fault == TOpenedMatrix::OrderOutOfRange) {
    ShowMessage(kRange);
    return;
  }
  if (m.Fault == TOpenedMatrix::Refused) {
    if (!QFileInfo::exists(path)) actions_->Recent().Remove(path);
    ShowError(m.Message);
    return;
  }
  if (m.Order < 1) {
    ShowError("В файле «" + name + "» нет матрицы: ни одной ячейки");
    return;
  }
  TCellBlock opened(static_cast<std::size_t>(m.Order));
  for (int r = 0; r < m.Order; ++r)
    opened[static_cast<std::size_t>(r)].assign(m.Texts.begin() + r * m.Order, m.Texts.begin() + (r + 1) * m.Order);
  history_->Record("Открыть", [&] {
    StringGrid1->ClearCells();
    ApplyOrder(m.Order);
    hasResult_ = false;  // whatever the order, the solver's matrix is not this one's
    TGridShape shape = StringGrid1->Shape();
    if (shape.FixedCols != 1 || shape.FixedRows != 1) {  // order 0 had removed the header
      shape.FixedCols = shape.FixedRows = 1;
      StringGrid1->SetShape(shape);
    }
    file_ = path;
    baseline_ = std::make_shared<const TCellBlock>(std::move(opened));
    StringGrid1->BeginUpdate();
    for (int r = 0; r < m.Order; ++r)
      for (int c = 0; c < m.Order; ++c)
        StringGrid1->SetCells(c + 1, r + 1, m.Texts[static_cast<std::size_t>(r * m.Order + c)]);
    StringGrid1->EndUpdate();
  });
  BitBtn1->SetEnabled(true);
  BitBtn2->SetEnabled(true);
  actions_->Recent().Add(path);
  UpdateTitle();
}

// Saves the matrix cells 1..N, row by row, as entered.
bool TForm1::SaveMatrix(const QString& path) {
  StringGrid1->CommitEdit();
  const std::string name = ToUtf8(QFileInfo(path).fileName());
  if (MatrixBound <= 1) {
    ShowMessage("Сохранять нечего: в матрице размерности 0 нет ни одной ячейки");
    return false;
  }
  TCellBlock rows = MatrixToSave();
  if (const std::string why = UnsavableReason(rows, IsCsvName(name)); !why.empty()) {
    ShowError("Матрицу не сохранить в файл «" + name + "»: " + why);
    return false;
  }
  const std::string error = SaveMatrixFile(QFile::encodeName(path).toStdString(), name, rows);
  if (!error.empty()) {
    ShowError(error);
    return false;
  }
  file_ = path;
  baseline_ = std::make_shared<const TCellBlock>(std::move(rows));
  actions_->Recent().Add(path);
  UpdateTitle();
  return true;
}

void TForm1::ApplyOrder(int n) {
  const int before = MatrixBound;
  Edit1->SetText(IntToStr(n));
  MatrixBound = n + 1;
  StringGrid1->SetRowCount(n + 1);
  StringGrid1->SetColCount(n + 1);
  if (MatrixBound != before) hasResult_ = false;
}

// The order box as the order stands: its text when it holds that order, else the order.
TOrderState TForm1::CaptureOrder() const {
  const int n = MatrixBound - 1;
  std::string text = Edit1->Text();
  try {
    if (StrToInt(text) != n) text = IntToStr(n);
  } catch (const EConvertError&) {
    text = IntToStr(n);
  }
  return {StringGrid1->Shape(), MatrixBound, text, file_, baseline_};
}

// Undo and redo: the order as it stood, and the file when the step opened one.
void TForm1::RestoreOrder(const TOrderState& order, const TOrderState& leaving) {
  if (order.Bound != MatrixBound) hasResult_ = false;
  MatrixBound = order.Bound;
  StringGrid1->SetShape(order.Shape);
  Edit1->SetText(order.OrderText);
  if (order.File != leaving.File) {
    file_ = order.File;
    baseline_ = order.Baseline;
  }
}

// The caption the window starts with, then also the name of its file and Qt's modified
// marker, shown while the matrix to save differs from that file.
void TForm1::UpdateTitle() {
  if (file_.isEmpty()) {
    setWindowTitle(ToQString(Layout().Caption));
    setWindowModified(false);
    return;
  }
  setWindowTitle(ToQString(Layout().Caption) + " — " + QFileInfo(file_).fileName() + "[*]");
  setWindowModified(Modified());
}
