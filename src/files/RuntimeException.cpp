/*
 * Keeps the message as a QString and also in std::runtime_error, for what().
 */
#include "files/RuntimeException.h"

RuntimeException::RuntimeException(const QString& message, qint64 errorNumber)
    : std::runtime_error(message.toStdString()), message_(message), number_(errorNumber) {}

RuntimeException::~RuntimeException() = default;
