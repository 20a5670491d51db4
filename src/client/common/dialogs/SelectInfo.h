#pragma once
// The record the base-data picker hands back, and the switches it is opened
// with. Plain data: the picker, the labeled button editors and the document
// forms all share these types.
#include <QString>

#include "common/Money.h"

namespace tovrin {

struct TSelectInfo {
  // every kind
  QString id = "0";    // record id as text; "0" for "all" (全选)
  QString code;
  QString name;        // full name ("全部" + the kind's caption for "all")
  QString par_jl;      // class path of the record ("1,7,")
  QString all_name;    // accounts: the full path name
  bool isClass = false;  // a class row of the tree was chosen

  // trading partners ("wldw", "gys", "client")
  Money ysTotal;       // receivable
  Money yfTotal;       // payable
  Money yushouTotal;   // advance received
  Money yufuTotal;     // advance paid
  QString jsrid;       // the partner's default handler
  QString jsrName;
  QString jsrbmid;     // that handler's department
  int JieSuanTianShu = 0;  // settlement period in days
  int isyuejie = 0;        // 1 = settles on a day of the month
  int yuejieDate = 0;      // that day; 0 unless isyuejie is 1
  QString contactLine;     // the partner's contact line (person, phone, address)

  // employees ("zhiyuan") and operators ("caozuoyuan")
  QString bmid;
  QString bmcode;
  QString bmname;
};

// The buttons of the picker and its data-rights switch.
struct SelectBaseFlags {
  bool one = true;        // 选中(&S): take one record
  bool cls = false;       // 选中一类: a class row may be taken
  bool all = false;       // 全选: returns id "0"
  bool add = false;       // 增加 (also needs the operator's add right)
  bool update = false;    // 修改
  bool del = false;       // 删除
  bool rightsLimited = true;  // list only what the operator may use
  bool showList = false;      // the list shows even when one member matches the typed text
  qint64 startId = 0;         // the record the list starts on (the editor's own) when nothing is typed
};

}  // namespace tovrin
