#pragma once
// The entry editors: forms on the document template that keep no document.
// They record goods lines with terms for a partner (contract prices,
// contract archives, promotions, cash rewards) and save them as a whole:
// one request (THJService.SaveEntries) stores every goods line in one
// server transaction under the entry's key, so saving the same entry again
// replaces what it stored instead of adding it twice. An editor is its
// declaration (EntryDecl): header table, line columns per mode, the checks
// of its lines, the keys it sends.
#include <functional>
#include <memory>

#include "client/bills/entries/EntryRules.h"
#include "client/bills/fuBillAbstract.h"

class QListWidget;

namespace tovrin {

class ThjLabeledComboBox;
class TfrmEntryEditor;

namespace bills {

// Where a header key of the save comes from.
struct EntryKey {
  enum class Take { Key, Text, Date, ModeIs, Partners };
  QString key;
  QString editor;  // component name
  Take take = Take::Text;
  int mode = 0;    // ModeIs: "1" when the mode is this index, else "0"
};

struct EntryDecl {
  QString title;
  QString kind;                    // THJService.SaveEntries "kind"
  std::vector<int> features;
  HeaderTable header;
  // The columns of a mode (the promotion's 促销方式; 0 for the others).
  std::function<std::vector<LineColumnDecl>(int mode)> columns;
  QString modeCombo;               // the combo that switches the mode ("" none)
  std::vector<EntryKey> headerKeys;
  std::vector<std::pair<QString, QString>> lineKeys;  // stored key, cell
  std::vector<entry::LineCheck> checks;
  // Editors that must name a record (pickers) or hold a text, in check order.
  QStringList required;
  bool asksDate = false;           // the question of a document date other than today (option 2023)
  bool showsDateAndCode = false;   // 录单日期 and 单据编号 shown (the number typed)
  bool importTemplate = false;     // the line popup's import template
  // Template columns 3 and 4 go into these cells ("" leaves them).
  QString importFirst, importSecond;
  QString defaultField;            // the field of a change without a column
  // After a cell of a goods line changed (the editor's own calculation).
  std::function<void(TfrmEntryEditor&, const QString& field, int row)> calc;
  // A goods line the picker has just written.
  std::function<void(TfrmEntryEditor&, int row)> picked;
  // The draft button ("生成"; none: the button is not declared).
  std::function<void(TfrmEntryEditor&)> draftTool;
  // The promotion's save: the lines that overlap are asked about one by one.
  bool asksOverlaps = false;
  bool partnersList = false;       // the cash reward's executing partners
  int endDateDays = 0;             // edEndDate starts at the login date plus these days
};

}  // namespace bills

class TfrmEntryEditor : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmEntryEditor(const bills::EntryDecl& entry, QWidget* parent = nullptr);
  ~TfrmEntryEditor() override;

  const BillFormDecl& Decl() const override { return decl_; }
  const bills::EntryDecl& Entry() const { return entry_; }
  QString GetPageTitle() const override { return entry_.title; }

  int Mode() const;
  // A mode change: asks while lines were entered (否 keeps everything), then
  // the grid shows the mode's columns with new empty lines.
  void ModeChanged(int index);

  void FormShow() override;
  void NewBill() override;
  void CheckBill(bool posting) override;
  bool CheckBeforePost(bool) override { return true; }
  // One request with every goods line; a promotion asks first about the
  // lines that overlap a running promotion. Raises.
  void SaveBill(bool post) override;
  void CalcRow(const QString& field, int row) override;
  void GridEditValueChanged(int row, const QString& field) override;
  bool GridEditing(int row, const QString& field) const override;
  void pmBillPopup() override;
  void btnBillSaveToDraftClick() override;
  // An editor with modes keeps a layout of the lines per mode (the title
  // followed by the mode's index).
  bool LoadGridLayout() override;
  void SaveGridLayout() override;

  // The entry's key until a save succeeded.
  QString CurrentKey() const { return entryKey_; }
  // The header of the save request (without the lines).
  ParamList EntryHeader() const;

  // The goods import template: an empty workbook with the headers; the
  // rows of a filled one into the grid: each row's goods found by code,
  // else by full name, among goods that are not deleted and have no sub
  // goods (rows not found once are skipped), then added at the focused line
  // through the goods picker with that code or name as its search (shown
  // when the search is not unique), the row's prices written into the line
  // the goods went into, the focus on the next line while there is one.
  // Returns the lines filled (-1 cancelled).
  bool CreateImportTemplate();
  int LoadImportTemplate();
  int ImportRows(const std::vector<bills::entry::ImportRow>& rows);

  // The cash reward's executing partners: 选择单位 (a class brings every
  // partner below it), 移除单位 the chosen line of the list.
  void AddPartners();
  bills::entry::ExecutingPartners& Partners() { return partners_; }
  QListWidget* PartnerList() const { return partnerList_; }

  QWidget* Editor(const QString& name) const;
  QString EditorText(const QString& name) const;

 protected:
  void FormCreate() override;

 private:
  static BillFormDecl MakeDecl(const bills::EntryDecl& e);
  void rebuildColumns();
  void focusFirst();
  void showPartners();
  void saveLines(const std::vector<int>& skipped);

  const bills::EntryDecl& entry_;
  BillFormDecl decl_;
  QString entryKey_;
  int mode_ = 0;
  bool switching_ = false;
  ThjLabeledComboBox* modeCombo_ = nullptr;
  bills::entry::ExecutingPartners partners_;
  QListWidget* partnerList_ = nullptr;
};

// Opens an entry editor as a page of the main window, as its list pages and
// filter dialogs do: the saved header layout, CloseAfterSave unless the
// continuous-entry option is on.
TfrmEntryEditor* OpenEntryEditor(const bills::EntryDecl& entry);

// The declarations.
const bills::EntryDecl& ContractPriceEntry();
const bills::EntryDecl& ContractArchiveEntry();
const bills::EntryDecl& PromotionEntry();
const bills::EntryDecl& CashRewardEntry();

}  // namespace tovrin
