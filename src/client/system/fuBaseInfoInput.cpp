#include "client/system/fuBaseInfoInput.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmProgressor.h"
#include "client/common/pages/fuXAbstract.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/system/XlsxRows.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "common/Pinyin.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"
#include "platform/xlsx/XlsxExport.h"

namespace tovrin::sysadmin {

namespace {

const QString kMissingFile = QStringLiteral("导入的文件不存在,请重新选择!");

QStringList Captions(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* c : list) out << QString::fromUtf8(c);
  return out;
}

// The id of the one row the statement finds, else 0.
qint64 OneId(const QString& sql) {
  DataSet ds;
  dmMain().ExecQuery(sql, ds);
  return ds.recordCount() == 1 ? ds.fieldByName(QStringLiteral("id")).asInteger() : 0;
}

qint64 ParentOf(const QString& table, const QString& code) {
  const QString c = code.trimmed();
  if (c.isEmpty()) return 0;
  return OneId(QStringLiteral("SELECT * FROM %1 AS a WHERE a.del = 0 and a.code = ").arg(table) + QuotedStr(c));
}

// A leaf record by code or full name: either may match; when both match
// different records, the one that matches both.
qint64 LeafOf(const QString& table, const QString& code, const QString& name) {
  const QString base = QStringLiteral("SELECT * FROM %1 AS a WHERE a.del = 0 and a.sonnum = 0 and ").arg(table);
  DataSet ds;
  dmMain().ExecQuery(base + QStringLiteral("((a.code = ") + QuotedStr(code) + QStringLiteral(") or (a.fullname = ") +
                         QuotedStr(name) + QStringLiteral("))"),
                     ds);
  if (ds.recordCount() == 1) return ds.fieldByName(QStringLiteral("id")).asInteger();
  if (ds.recordCount() == 0) return 0;
  return OneId(base + QStringLiteral("a.code = ") + QuotedStr(code) + QStringLiteral(" and a.fullname = ") + QuotedStr(name));
}

QString Money4(const QString& text) { return FloatToStr(RoundMoney(RoundTo(StrToFloatDef(text.trimmed(), 0), 4))); }
QString Qty4(const QString& text) { return FloatToStr(RoundQty(RoundTo(StrToFloatDef(text.trimmed(), 0), 4))); }

}  // namespace

const std::vector<BaseInfoSheet>& BaseInfoSheets() {
  static const std::vector<BaseInfoSheet> s = {
      {QStringLiteral("商品"),
       Captions({"父类编号", "商品编号", "商品全名", "简名", "型号", "规格", "产地", "成本算法", "保质期(天)", "基本单位", "备注",
                 "条码", "零售价", "预设售价1", "预设售价2", "预设售价3"}),
       QStringLiteral("开始导入商品------------------------>"), QStringLiteral("商品")},
      {QStringLiteral("仓库"), Captions({"父类编号", "仓库编号", "仓库全名", "仓库简称", "备注"}),
       QStringLiteral("开始导入仓库------------------------>"), QStringLiteral("仓库")},
      {QStringLiteral("单位"),
       Captions({"父类编号", "单位编号", "单位全名", "单位简名", "单位地址", "单位电话", "手机号码", "传真", "邮编", "联系人",
                 "开户银行", "银行账号", "税号", "期初应收款", "期初应付款", "期初预收款", "期初预付款", "应收款上限",
                 "应付款上限", "备注", "电子邮件"}),
       QStringLiteral("开始导入单位------------------------>"), QStringLiteral("单位")},
      {QStringLiteral("库存信息"), Captions({"商品编号", "商品全名", "仓库编号", "仓库全名", "数量", "金额", "批号", "生产日期"}),
       QStringLiteral("开始导入库存------------------------>"), QStringLiteral("库存信息")},
  };
  return s;
}

int CostModeOf(const QString& text) {
  static const char* const modes[] = {"移动加权平均", "手工指定", "先进先出", "后进先出"};
  for (int i = 0; i < 4; ++i)
    if (text.compare(QString::fromUtf8(modes[i]), Qt::CaseInsensitive) == 0) return i;
  return 0;
}

QString Number4(const QString& text) { return FloatToStr(RoundTo(StrToFloatDef(text.trimmed(), 0), 4)); }

QString IntegerOf(const QString& text) { return QString::number(StrToIntDef(text.trimmed(), 0)); }

// ---------------------------------------------------------------- requests

namespace {
// What every master record sends first: a new record (id 0) under its
// parent class with its code and names (the mnemonic from the full name).
ParamList RecordHead(const QStringList& c, qint64 parent) {
  ParamList p;
  p.setValue(QStringLiteral("id"), QStringLiteral("0"));
  p.setValue(QStringLiteral("PAR_ID"), parent);
  p.setEscaped(QStringLiteral("code"), c.value(1));
  p.setEscaped(QStringLiteral("fullname"), c.value(2));
  p.setEscaped(QStringLiteral("name"), c.value(3));
  p.setEscaped(QStringLiteral("pym"), GetPinyinInitials(c.value(2)));
  return p;
}
}  // namespace

ParamList BaseInfoImport::GoodsParams(const QStringList& c, qint64 parent) {
  ParamList p = RecordHead(c, parent);
  p.setEscaped(QStringLiteral("gg"), c.value(5));
  p.setEscaped(QStringLiteral("xh"), c.value(4));
  p.setEscaped(QStringLiteral("addr"), c.value(6));
  p.setValue(QStringLiteral("del"), QStringLiteral("0"));
  p.setValue(QStringLiteral("costmode"), CostModeOf(c.value(7)));
  p.setValue(QStringLiteral("warnUP"), QStringLiteral("0"));
  p.setValue(QStringLiteral("warnDown"), QStringLiteral("0"));
  p.setValue(QStringLiteral("isstop"), QStringLiteral("0"));
  p.setValue(QStringLiteral("pp_id"), QStringLiteral("0"));
  p.setEscaped(QStringLiteral("comment"), c.value(10));
  p.setValue(QStringLiteral("yxqNum"), IntegerOf(c.value(8)));
  // the base unit travels with the goods: both are saved or neither
  FilterString unit;
  unit.add(QStringLiteral("fzdwid"), 0).add(QStringLiteral("unit"), c.value(9)).add(QStringLiteral("rate"), 1);
  unit.add(QStringLiteral("barcode"), c.value(11)).add(QStringLiteral("price"), Number4(c.value(12)));
  unit.add(QStringLiteral("price1"), Number4(c.value(13))).add(QStringLiteral("price2"), Number4(c.value(14)));
  unit.add(QStringLiteral("price3"), Number4(c.value(15))).add(QStringLiteral("id"), 0);
  p.setValue(QStringLiteral("unitCount"), 1);
  p.setValue(QStringLiteral("unit0"), unit.text());
  return p;
}

ParamList BaseInfoImport::WarehouseParams(const QStringList& c, qint64 parent) {
  ParamList p = RecordHead(c, parent);
  p.setEscaped(QStringLiteral("comment"), c.value(4));
  return p;
}

ParamList BaseInfoImport::PartnerParams(const QStringList& c, qint64 parent) {
  ParamList p = RecordHead(c, parent);
  // (parameter, column); the postal code is kept in weburl and the bank in
  // postcode, as the partner editor does
  static const std::pair<const char*, int> texts[] = {
      {"addr", 4}, {"tel", 5}, {"postcode", 10}, {"person", 9}, {"tax", 12}, {"bankcount", 11}, {"comment", 19},
      {"email", 20}, {"fax", 7}, {"sjhm", 6}, {"weburl", 8},
  };
  for (const auto& [name, col] : texts) p.setEscaped(QLatin1String(name), c.value(col));
  static const std::pair<const char*, int> money[] = {
      {"ystotal00", 13}, {"yftotal00", 14}, {"yushoutotal00", 15}, {"yufutotal00", 16}};
  for (const auto& [name, col] : money) p.setValue(QLatin1String(name), Money4(c.value(col)));
  p.setValue(QStringLiteral("type"), QStringLiteral("2"));
  return p;
}

// ---------------------------------------------------------------- the import

std::vector<SheetResult> BaseInfoImport::Run() {
  std::vector<SheetResult> out;
  for (int sheet = 1; sheet <= int(BaseInfoSheets().size()); ++sheet) out.push_back(ImportSheet(sheet));
  return out;
}

SheetResult BaseInfoImport::ImportSheet(int sheet) {
  const BaseInfoSheet& decl = BaseInfoSheets()[size_t(sheet - 1)];
  XlsxLimits limits;
  limits.sheet = sheet;
  limits.columns = int(decl.captions.size());
  SheetResult r;
  // the summary is written however the sheet ends; an error past the
  // rows' own (an unreadable workbook, a failing look-up) ends the sheet
  struct Summary {
    const Log& log;
    const SheetResult& r;
    ~Summary() {
      log(QStringLiteral("本次操作结果:"));
      log(QStringLiteral("            成功 %1 条").arg(r.succeeded));
      log(QStringLiteral("            失败 %1 条").arg(r.failed));
    }
  } summary{log_, r};
  QString error;
  const auto rows = ReadXlsxRows(path_, &error, limits);
  if (!rows) throw Error(error);
  const int dataRows = int(rows->size()) - 1;
  if (progress_) progress_(decl.name, 0, dataRows);
  log_(decl.startText);
  const QString failed = QStringLiteral("第 %1 行导入失败:");
  for (size_t i = 1; i < rows->size(); ++i) {
    const QStringList& c = (*rows)[i];
    const int row = int(i) + 1;
    if (progress_ && i > 1) progress_(decl.name, int(i) - 1, dataRows);
    QString proc;
    ParamList p;
    if (sheet == 4) {
      const QString goodsCode = c.value(0).trimmed(), goodsName = c.value(1).trimmed();
      const QString stockCode = c.value(2).trimmed(), stockName = c.value(3).trimmed();
      if ((goodsCode.isEmpty() && goodsName.isEmpty()) || (stockCode.isEmpty() && stockName.isEmpty())) break;
      const qint64 stock = LeafOf(QStringLiteral("baseck"), stockCode, stockName);
      if (stock == 0) {
        log_(QStringLiteral("第 %1 行,仓库全名[%2]仓库编号[%3]不存在,导入失败").arg(row).arg(stockName, stockCode));
        continue;
      }
      const qint64 goods = LeafOf(QStringLiteral("basegoods"), goodsCode, goodsName);
      if (goods == 0) {
        log_(QStringLiteral("第 %1 行,商品全名[%2]商品编号[%3]不存在,导入失败").arg(row).arg(goodsName, goodsCode));
        continue;
      }
      p.setValue(QStringLiteral("id"), QStringLiteral("0"));
      p.setValue(QStringLiteral("goodsid"), goods);
      p.setValue(QStringLiteral("stockid"), stock);
      p.setValue(QStringLiteral("Qty"), Qty4(c.value(4)));
      p.setValue(QStringLiteral("Total"), Money4(c.value(5)));
      p.setEscaped(QStringLiteral("ph"), c.value(6));
      p.setEscaped(QStringLiteral("outdate"), c.value(7));
      proc = QStringLiteral("P_JXC_INI_GoodsStock");
    } else {
      if (c.value(1).isEmpty() && c.value(2).isEmpty()) break;
      static const char* const tables[] = {"baseGoods", "baseck", "basewldw"};
      static const char* const procs[] = {"p_base_Up_Goods", "p_Base_Up_ck", "p_Base_Up_Wldw"};
      const qint64 parent = ParentOf(QLatin1String(tables[sheet - 1]), c.value(0));
      p = sheet == 1 ? GoodsParams(c, parent) : sheet == 2 ? WarehouseParams(c, parent) : PartnerParams(c, parent);
      proc = QLatin1String(procs[sheet - 1]);
    }
    try {
      dmMain().ExecProc(proc, p, true);
      ++r.succeeded;
      log_(QStringLiteral("第 %1 行导入成功(%2)!").arg(row).arg(decl.successTag));
    } catch (const Error& e) {
      ++r.failed;
      log_(failed.arg(row));
      log_(e.message());
    }
  }
  return r;
}

void WriteBaseInfoTemplate(const QString& path) {
  std::vector<xlsx::TextSheet> sheets;
  for (const BaseInfoSheet& s : BaseInfoSheets()) sheets.push_back({s.name, {s.captions}, sheets.empty()});
  xlsx::WriteTextSheets(path, sheets);
}

// ---------------------------------------------------------------- the dialog

TfrmBaseInfoInput::TfrmBaseInfoInput(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmBaseInfoInput"));
  SetTitle(QStringLiteral("基本信息导入工具"));
  auto* note = new QLabel(QStringLiteral("关于导入基本信息说明：\n\n1、必须使用本软件提供的数据模板进行数据导入\n\n"
                                         "2、如果您还没有生成数据模板，请先创建模板\n\n"
                                         "3、在选择准备导入的基本信息时，请正确选择对应的 数据模板\n\n"
                                         "4、不得在创建的模板中插入、删除Excel工作表、更改 工作表列字段、以及对存在的工作表重命名\n\n"
                                         "5、不得修改模板中工作表的顺序\n\n"
                                         "6、模板中基本信息工作表顺序为  商品 => 仓库 => 单位 = > 库存信息"),
                         clientArea());
  note->setObjectName(QStringLiteral("Label34"));
  note->setWordWrap(true);
  clientLayout()->addWidget(note);
  auto* modes = new QHBoxLayout;
  rbcjmb_ = new QRadioButton(QStringLiteral("创建模板"), clientArea());
  rbcjmb_->setObjectName(QStringLiteral("rbcjmb"));
  rbdrsj_ = new QRadioButton(QStringLiteral("导入数据"), clientArea());
  rbdrsj_->setObjectName(QStringLiteral("rbdrsj"));
  rbdrsj_->setChecked(true);
  modes->addWidget(rbcjmb_);
  modes->addWidget(rbdrsj_);
  modes->addStretch(1);
  clientLayout()->addLayout(modes);
  auto* pathRow = new QHBoxLayout;
  pathLabel_ = new QLabel(QStringLiteral("导入文件路径"), clientArea());
  edpath_ = new QLineEdit(clientArea());
  edpath_->setObjectName(QStringLiteral("edpath"));
  edpath_->setMinimumWidth(300);
  Button1_ = new QPushButton(QStringLiteral("选择"), clientArea());
  Button1_->setObjectName(QStringLiteral("Button1"));
  pathRow->addWidget(pathLabel_);
  pathRow->addWidget(edpath_, 1);
  pathRow->addWidget(Button1_);
  clientLayout()->addLayout(pathRow);
  cxMemo1_ = new QPlainTextEdit(clientArea());
  cxMemo1_->setObjectName(QStringLiteral("cxMemo1"));
  cxMemo1_->setReadOnly(true);
  cxMemo1_->setMinimumHeight(200);
  clientLayout()->addWidget(cxMemo1_, 1);
  btnOK()->setText(QStringLiteral("导入数据"));
  connect(rbcjmb_, &QRadioButton::toggled, this, [this](bool on) { on ? rbcjmbClick() : rbdrsjClick(); });
  connect(Button1_, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TfrmBaseInfoInput::rbcjmbClick() {
  pathLabel_->setText(QStringLiteral("保存模板路径"));
  btnOK()->setText(QStringLiteral("创建模板"));
}

void TfrmBaseInfoInput::rbdrsjClick() {
  pathLabel_->setText(QStringLiteral("导入文件路径"));
  btnOK()->setText(QStringLiteral("导入数据"));
}

void TfrmBaseInfoInput::Button1Click() {
  const bool import = rbdrsj_->isChecked();
  QString path = import ? AskOpenFileName(QStringLiteral("选择"), QStringLiteral("Excel (*.xlsx)"), this)
                        : AskSaveFileName(QStringLiteral("选择"), edpath_->text(), QStringLiteral("Excel (*.xlsx)"), this);
  if (path.isEmpty()) return;
  if (import && !QFileInfo(path).isFile()) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("导入数据的文件不存在,请重新选择!"), this);
    return;
  }
  if (!import && !path.contains(QLatin1String(".xlsx"))) path += QStringLiteral(".xlsx");
  edpath_->setText(path);
}

void TfrmBaseInfoInput::btnOKClick() {
  const bool done = rbcjmb_->isChecked() ? CreateTemplate() : ImportData();
  if (done && rbdrsj_->isChecked()) TfrmBaseDialog::btnOKClick();
}

bool TfrmBaseInfoInput::CreateTemplate() {
  const QString path = edpath_->text().trimmed();
  if (path.isEmpty()) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("请先选择模板路径"), this);
    return false;
  }
  if (QFile::exists(path)) {
    if (AskChoice(QStringLiteral("提示"), QStringLiteral("文件名：") + path + QStringLiteral("已经存在，是否替换现有文件？"),
                  {QStringLiteral("是(&O)"), QStringLiteral("否(&C)")}, 1, this) != 1)
      return false;
  }
  cxMemo1_->clear();
  ShowProgress(this, QStringLiteral("正在创建模板,请梢后......"), 0, 5);
  try {
    WriteBaseInfoTemplate(path);
  } catch (const Error& e) {
    HideProgress(this);
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    return false;
  }
  HideProgress(this);
  if (!HasDialogAnswerer()) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  return true;
}

bool TfrmBaseInfoInput::ImportData() {
  cxMemo1_->clear();
  const QString path = edpath_->text().trimmed();
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    ShowInfo(QStringLiteral("提示"), kMissingFile, this);
    return false;
  }
  int failed = 0;
  try {
    struct Hide {
      QWidget* dialog;
      ~Hide() { HideProgress(dialog); }
    } hide{this};
    BaseInfoImport run(
        path, [this](const QString& line) { cxMemo1_->appendPlainText(line); },
        [this](const QString& sheet, int position, int max) {
          if (position == 0) ShowProgress(this, QStringLiteral("正在导入%1,请稍后......").arg(sheet), 0, std::max(max, 1));
          else StepProgress(this, position);
        });
    for (const SheetResult& r : run.Run()) failed += r.failed;
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    return false;
  }
  if (failed > 0) {
    // the log stays on screen: every failed row is listed there
    ShowInfo(QStringLiteral("提示"), QStringLiteral("导入完成，%1 行导入失败，请查看导入记录").arg(failed), this);
    return false;
  }
  ShowInfo(QStringLiteral("提示"), QStringLiteral("导入成功"), this);
  return true;
}

namespace {
const bool kRegistered = [] {
  RegisterModule(kBaseInfoInputModule, QStringLiteral("基本信息导入工具"), ModuleKind::Dialog,
                 [] { return new TfrmBaseInfoInput; });
  return true;
}();
}  // namespace

}  // namespace tovrin::sysadmin
