#pragma once
// The print limit of the document forms: whether a document may be printed
// now, in which print mode, with which print.ini keys, and how many copies
// the document's print counter takes afterwards. Plain rules, no dialogs and
// no server; BillPrint.h runs them for a form.
//
// Every print path (print button, save and print, the print of a form opened
// to print) decides here, and only copies the print engine really printed
// are counted.
#include <QString>
#include <QStringList>

namespace tovrin {
class IniFile;
}

namespace tovrin::billprint {

inline const QString kOnlyPostedText = QStringLiteral("只有保存过账后才能打印!");
inline const QString kPasswordPrompt = QStringLiteral("请输入打印密码");
inline const QString kWrongPasswordText = QStringLiteral("打印密码错误");
inline const QString kNoExportText = QStringLiteral("没有导出EXCEL的权限");
inline const QString kPrintCountVariable = QStringLiteral("打印次数=");
inline constexpr int kNoLimit = 9999;        // an unsaved document or a type without a row
inline constexpr int kPasswordLimit = 99999; // after the right password

// The counters of the open document (the form's PrintedCount, PrintLimit,
// PrintPasswordCheck).
struct PrintCounters {
  int printedCount = 0;        // djindex.printNum
  int printLimit = kNoLimit;   // sysDjb.printNumSum
  bool passwordCheck = false;  // sysDjb.printisCheck = 1
};

// What the decision looks at.
struct PrintFacts {
  qint64 billId = 0;
  int pageMode = 0;            // 0 new, 1 draft, 2 posted
  bool onlyPosted = false;     // the print-only-after-posting option (sysConf 2010)
  bool quickPrint = false;     // LocalQuickPrint, or a form opened to print
  bool formatRight = false;    // sub right "99" 修改打印格式
  bool exportRight = false;    // sub right "89" export
  bool exportOnly = false;     // print mode 4: export instead of printing
  PrintCounters counters;
};

enum class PasswordAnswer { NotAsked, Cancelled, Right, Wrong };

// True when the limit is reached on a type that lifts it with the password.
bool PasswordNeeded(const PrintFacts& facts);

struct PrintDecision {
  bool print = false;     // go on to the print engine
  bool askPassword = false;  // ask first, then decide again with the answer
  QString message;        // the refusal to show ("" for none: printing, asking or a silent stop)
  int mode = 0;           // 0 print, 1 quick print, 4 export
  int limit = kNoLimit;   // the limit in force (99999 after the right password)
  bool counted = false;   // the copies printed go to the document's counter
  // print.ini [PRINT] before the engine runs
  QString printOnlyOnce;  // "YES" / "NO"
  QString printNumSum;    // limit - printed
  QString printNum;       // printed so far
  QString printLimit;     // "YES" / "NO" by right 99
};

// The decision of one print request. Refused without the export right (an
// export), while not posted with the only-after-posting option, or after a
// wrong password; asks for the password when it is needed and not given.
PrintDecision DecidePrint(const PrintFacts& facts, PasswordAnswer password = PasswordAnswer::NotAsked);

// Writes the four keys of the decision to print.ini section "PRINT".
void WritePrintKeys(IniFile& ini, const PrintDecision& d);
// The print variable of the document: "打印次数=" + the number of this print
// (printed so far + 1).
QString PrintCountLine(const PrintCounters& c);

// The copies the counter takes after a print: the copies the engine
// printed when the print counts, else 0.
int CopiesToCount(const PrintDecision& d, int copiesPrinted);

// The SQL of the counters (no password column is read).
QString CountersSql(qint64 billId);
QString AddPrintCountSql(qint64 billId, int copies);

}  // namespace tovrin::billprint
