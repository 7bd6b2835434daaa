// The stored layout of the main window: every control with its name, kind, position,
// size, text, initial state, tab order and the handler its event calls, in stored
// (creation and stacking) order. Positions are pixels of the client area at 96 pixels
// per inch; no control is anchored to the right or bottom edge.
#include "Unit1.h"

const TFormDesc& TForm1::Layout() {
  using K = TControlKind;
  using E = TEventKind;
  static const TFormDesc layout{
      .Name = "Form1",
      .Caption = "Form1",
      .Left = 190,
      .Top = 105,
      .Width = 491,
      .Height = 417,
      // The outer 491 x 417 less a sizeable frame of 4 pixels a side and a 19-pixel
      // caption; every control lies within 481 x 385.
      .ClientWidth = 483,
      .ClientHeight = 390,
      .OnCreate = "FormCreate",
      .Controls = {
          {.Name = "Label1", .Kind = K::Label, .Left = 192, .Top = 284, .Width = 89, .Height = 45,
           .Text = "Размерность квадратной матрици", .WordWrap = true},
          {.Name = "StringGrid1", .Kind = K::StringGrid, .Left = 0, .Top = 0, .Width = 481,
           .Height = 273, .TabOrder = 0, .Event = E::OnKeyDown, .Handler = "StringGrid1KeyDown",
           .ColCount = 6, .RowCount = 6, .ColWidths = {64, 70, 64, 64, 64, 64}},
          {.Name = "BitBtn1", .Kind = K::BitBtn, .Left = 320, .Top = 360, .Width = 75, .Height = 25,
           .Text = "Расчёт", .Enabled = false, .TabOrder = 1, .Event = E::OnClick,
           .Handler = "BitBtn1Click"},
          {.Name = "BitBtn2", .Kind = K::BitBtn, .Left = 400, .Top = 360, .Width = 75, .Height = 25,
           .Text = "Заценить", .Enabled = false, .TabOrder = 2, .Event = E::OnClick,
           .Handler = "BitBtn2Click"},
          {.Name = "RadioGroup1", .Kind = K::RadioGroup, .Left = 0, .Top = 280, .Width = 185,
           .Height = 105, .Text = "Тип задачи", .Items = {"задача на максимум", "задача на минимум"},
           .TabOrder = 3},
          {.Name = "BitBtn3", .Kind = K::BitBtn, .Left = 192, .Top = 360, .Width = 121, .Height = 25,
           .Text = "Принять настройки", .TabOrder = 4, .Event = E::OnClick,
           .Handler = "BitBtn3Click"},
          {.Name = "Edit1", .Kind = K::Edit, .Left = 192, .Top = 328, .Width = 41, .Height = 21,
           .Text = "6", .TabOrder = 5, .Event = E::OnKeyPress, .Handler = "Edit1KeyPress"},
          {.Name = "Button1", .Kind = K::Button, .Left = 234, .Top = 328, .Width = 31, .Height = 21,
           .Text = "OK", .TabOrder = 6, .Event = E::OnClick, .Handler = "Button1Click"},
      }};
  return layout;
}

const TPublished& TForm1::Published() {
  static const TPublished published = TPublished()
                                          .Field("StringGrid1", &TForm1::StringGrid1)
                                          .Field("BitBtn1", &TForm1::BitBtn1)
                                          .Field("BitBtn2", &TForm1::BitBtn2)
                                          .Field("RadioGroup1", &TForm1::RadioGroup1)
                                          .Field("Label1", &TForm1::Label1)
                                          .Field("BitBtn3", &TForm1::BitBtn3)
                                          .Field("Edit1", &TForm1::Edit1)
                                          .Field("Button1", &TForm1::Button1)
                                          .Method("BitBtn1Click", &TForm1::BitBtn1Click)
                                          .Method("BitBtn2Click", &TForm1::BitBtn2Click)
                                          .Method("FormCreate", &TForm1::FormCreate)
                                          .Method("BitBtn3Click", &TForm1::BitBtn3Click)
                                          .Method("Edit1KeyPress", &TForm1::Edit1KeyPress)
                                          .Method("Button1Click", &TForm1::Button1Click)
                                          .Method("StringGrid1KeyDown",
                                                  &TForm1::StringGrid1KeyDown);
  return published;
}
