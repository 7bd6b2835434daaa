// Reads and closes the modal boxes that an action opens. Start it before the action:
// a timer finds QApplication::activeModalWidget(), records the box and presses its
// button, so the handler that opened it goes on.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QTimer>

struct TSeenBox {
  QString Text;
  QString Title;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QStringList Buttons;
};

class TModalBoxes {
 public:
  TModalBoxes() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box->property("seen").toBool()) return;
      box->setProperty("seen", true);
      TSeenBox seen{box->text(), box->windowTitle(), box->icon(), {}};
      for (QAbstractButton* b : box->buttons()) seen.Buttons << b->text();
      Seen << seen;
      box->buttons().front()->click();
    });
    timer_.start();
  }
  QList<TSeenBox> Seen;

 private:
  QTimer timer_;
};
