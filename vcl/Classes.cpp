#include "Classes.h"

#include <stdexcept>

std::function<void(const std::exception&)> ApplicationHandleException;

QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToUtf8(const QString& text) { return text.toStdString(); }

void DispatchEvent(const std::function<void()>& handler) noexcept {
  try {
    try {
      handler();
    } catch (const std::exception& e) {
      if (ApplicationHandleException) ApplicationHandleException(e);
    } catch (...) {
      if (ApplicationHandleException) ApplicationHandleException(std::runtime_error("Unknown exception"));
    }
  } catch (...) {
    // The error box itself failed (out of memory): the event is dropped, Qt goes on.
  }
}
