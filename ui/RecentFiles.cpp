#include "RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kKey = QStringLiteral("RecentFiles");

QSettings Settings() { return QSettings(QStringLiteral("hungarian"), QStringLiteral("hungarian")); }

}  // namespace

TRecentFiles::TRecentFiles(QMenu& menu, std::function<void(const QString&)> open)
    : QObject(&menu), menu_(menu), open_(std::move(open)) {
  Rebuild();
}

QStringList TRecentFiles::Files() const {
  QStringList files = Settings().value(kKey).toStringList();
  files.removeAll(QString());
  if (files.size() > Limit) files.resize(Limit);
  return files;
}

void TRecentFiles::Add(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList files = Files();
  files.removeAll(absolute);
  files.prepend(absolute);
  if (files.size() > Limit) files.resize(Limit);
  Store(files);
}

void TRecentFiles::Remove(const QString& path) {
  QStringList files = Files();
  if (files.removeAll(QFileInfo(path).absoluteFilePath()) > 0) Store(files);
}

// The items are made anew once the event that changed the list is over: the item that
// was chosen may be the one that changes it, and is not deleted while it is triggered.
void TRecentFiles::Store(const QStringList& files) {
  Settings().setValue(kKey, files);
  menu_.setEnabled(!files.isEmpty());
  QMetaObject::invokeMethod(this, &TRecentFiles::Rebuild, Qt::QueuedConnection);
}

// Items "1 name  (folder)", numbered as mnemonics; the full path shows as the status tip.
void TRecentFiles::Rebuild() {
  menu_.clear();
  const QStringList files = Files();
  int number = 0;
  for (const QString& path : files) {
    const QFileInfo info(path);
    QString name = info.fileName();
    QString folder = QDir::toNativeSeparators(info.absolutePath());
    name.replace('&', "&&");
    folder.replace('&', "&&");
    const QString text = QStringLiteral("&%1 %2   (%3)").arg(++number).arg(name, folder);
    QAction* item = menu_.addAction(text);
    item->setData(path);
    item->setStatusTip(path);
    connect(item, &QAction::triggered, this, [this, path] { open_(path); });
  }
  menu_.setEnabled(!files.isEmpty());
}
