#pragma once
// The run-time error log: one text file per unexpected error in the folder
// log/ of the program folder.
#include <QDateTime>
#include <QString>

namespace tovrin {

// Writes log/<yyyymmddhhmmss>.txt (UTF-8) with three lines: the time
// "yyyy-mm-dd hh:mm:ss", the operator field and the message. A second error
// in the same second goes to <yyyymmddhhmmss>_1.txt, then _2, ...; no file
// is ever overwritten. Returns the path written, empty when nothing could be
// written (the error handler must not fail itself).
QString WriteErrorLog(const QString& operatorField, const QString& message,
                      const QDateTime& when = QDateTime::currentDateTime());

}  // namespace tovrin
