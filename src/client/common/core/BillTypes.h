#pragma once
// The document type table: one record per kind of business document (73 in
// all), with the module number whose right opens it, its caption (the form
// title and the type name in messages), its approval levels and the SMS rule.
// The compiled defaults are overwritten after login from the server table
// sysdjb (levels, level captions, approver lists and the SMS fields).
#include <QString>
#include <array>
#include <vector>

namespace tovrin {

class DataSet;

struct TBillTypeInfo {
  int BillType = 0;          // document type code (djType)
  int ModuleNo = 0;          // module number whose right opens the form
  QString Caption;           // form title, type name in messages
  int AuditLevels = 1;       // number of approval levels (1 = no approval)
  std::array<QString, 5> AuditorCaptions{"审查人一", "审查人二", "审查人三", "审查人四", "审查人五"};
  // Operator lists of levels 2 to 5 (index 0 = level 2): operator ids, each
  // enclosed in commas (",3,7,"), so "," + id + "," finds a whole id.
  std::array<QString, 4> AuditorIds;
  int SmsType = 0;           // 1 send after posting and offer in the popup, 2 popup only
  QString SmsRule;           // message template with bracketed placeholders

  QString ModuleText() const { return QString::number(ModuleNo); }
  // Whether the operator id is on the approver list of the level (2 to 5).
  bool IsAuditor(int level, const QString& operatorId) const;
};

class TBillTypes {
 public:
  TBillTypes();  // the compiled defaults

  int count() const { return int(types_.size()); }
  const std::vector<TBillTypeInfo>& all() const { return types_; }
  // nullptr when no record has the type code
  const TBillTypeInfo* find(int billType) const;
  TBillTypeInfo* find(int billType);
  const TBillTypeInfo* findByModule(int moduleNo) const;
  // The caption of a type; empty for an unknown code.
  QString caption(int billType) const;
  int moduleNo(int billType) const;

  // Back to the compiled defaults.
  void reset();
  // Copies every sysdjb row whose id names a record: inputnum, InputName1..5,
  // InputID2..5, DuanXinType and DuanXinFaSongGuiZe. Absent columns leave the
  // record's value; a level count outside 1..5 is clamped.
  void applyAuditConfig(DataSet& sysdjb);
  // True when some record has more than one approval level.
  bool approvalInUse() const;

 private:
  std::vector<TBillTypeInfo> types_;
};

// The single table of the running client.
TBillTypes& BillTypes();

}  // namespace tovrin
