/*
 * Turns a caught exception into report text and shows it. Type, ErrorNumber and ErrorMessage each
 * read a RuntimeException's own fields first and fall back to the C++ type name, 0 and what() for
 * any other exception. ReportText joins these under a heading with the location, and
 * HandleException shows that text in a report window.
 */
#include "common/ErrorHandling.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "common/ErrorGuard.h"
#include "common/winReportError.h"
#include "files/RuntimeException.h"
#include "platform/Dialogs.h"

namespace {
const QString kLineEnd = QStringLiteral("\n");

QString demangled(const std::type_info& info) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, so std::free releases it; any status other than 0
  // falls back to the mangled name.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
  return QString::fromUtf8(status == 0 && name ? name.get() : info.name());
}
}  // namespace

namespace RuntimeExceptionExtension {

QString Type(const std::exception& error) {
  static const auto location = ReportLocation::moduleMethod(
      QStringLiteral("RuntimeExceptionExtension"), QStringLiteral("Type"));
  try {
    // A RuntimeException's own type name wins over its C++ class name.
    if (const auto* runtime = dynamic_cast<const RuntimeException*>(&error))
      return runtime->typeName();
    return demangled(typeid(error));
  } catch (const std::exception&) {
    // Its own Oops message has no TYPE line: asking for the type is what failed.
    QStringList lines{"Oops! " + location.firstLine()};
    lines << location.labelLines();
    Dialogs::messageBox(lines.join(kLineEnd));
    SystemLog::write(location.logLine());
    return {};
  }
}

}  // namespace RuntimeExceptionExtension

namespace ErrorHandling {

qint64 ErrorNumber(const std::exception& error) {
  const auto* runtime = dynamic_cast<const RuntimeException*>(&error);
  return runtime ? runtime->errorNumber() : 0;
}

QString ErrorMessage(const std::exception& error) {
  const auto* runtime = dynamic_cast<const RuntimeException*>(&error);
  return runtime ? runtime->message() : QString::fromUtf8(error.what());
}

QString ReportText(const std::exception& error, const QString& location) {
  const QString type = RuntimeExceptionExtension::Type(error);
  // For type T at location L the text reads "T in L", then the TYPE, ERROR CODE and ERROR MESSAGE
  // lines.
  return type + " in " + location + kLineEnd +
         "TYPE: " + type + kLineEnd +
         "ERROR CODE: " + QString::number(ErrorNumber(error)) + kLineEnd +
         "ERROR MESSAGE: " + ErrorMessage(error);
}

bool HandleException(const std::exception& error, const QString& location) {
  try {
    auto* window = new winReportError(ReportText(error, location));
    window->show();
  } catch (...) {
    Dialogs::messageBox(QStringLiteral("HandleException Error"));
  }
  // Answers true every time, even when only the fallback box could be shown.
  return true;
}

}  // namespace ErrorHandling
