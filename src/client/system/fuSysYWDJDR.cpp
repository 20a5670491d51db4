#include "client/system/fuSysYWDJDR.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmProgressor.h"
#include "client/common/pages/fuBase.h"
#include "client/common/pages/fuXAbstract.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/system/DocumentExchange.h"
#include "common/Error.h"
#include "common/SeparatedText.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin::sysadmin {

namespace {
const QString kTip = QStringLiteral("提示");

// The id of the one record of a master-data table with this code and full
// name (not deleted, no class); 0 when there is none or more than one.
qint64 MatchRecord(const char* table, const QString& code, const QString& fullName) {
  DataSet ds;
  dmMain().ExecQuery(QStringLiteral("SELECT id FROM %1 WHERE del = 0 and sonnum = 0 and code = %2 and fullname  = %3")
                         .arg(QLatin1String(table), QuotedStr(code), QuotedStr(fullName)),
                     ds);
  return ds.recordCount() == 1 ? ds.field(0).asString().toLongLong() : 0;
}

class ImportRun {
 public:
  ImportRun(const std::function<void(const QString&)>& log, const std::function<void(int, int)>& progress)
      : log_(log), progress_(progress) {}

  bool run(const QString& text) {
    log_(QStringLiteral("开始导入------------------------>"));
    const std::vector<ImportRecord> records = ReadDocumentFile(text);
    int done = 0;
    for (const ImportRecord& rec : records) {
      if (progress_) progress_(done++, int(records.size()));
      line_ = rec.line;
      try {
        if (rec.sequence() < 1) {
          log_(at() + QStringLiteral("不是导出的单据数据，导入结束"));
          return false;
        }
        if (rec.kind() == QLatin1String("P")) {
          post();
          if (!create(rec)) return false;
        } else if (rec.kind() == QLatin1String("P1") && !skipping_) {
          addLine(rec);
        }
      } catch (const Error& e) {
        log_(at() + e.message() + QStringLiteral("，导入结束"));
        return false;
      }
    }
    try {
      post();
    } catch (const Error& e) {
      log_(QStringLiteral("单据[ ") + code_ + QStringLiteral(" ]") + e.message() + QStringLiteral("，导入结束"));
      return false;
    }
    log_(QStringLiteral("操作完成"));
    return true;
  }

 private:
  QString at() const { return QStringLiteral("第 %1 行 ").arg(line_); }

  bool create(const ImportRecord& h) {
    using namespace importpos;
    skipping_ = false;
    DataSet type;
    dmMain().ExecQuery(QStringLiteral("SELECT id,fullname FROM sysDjb WHERE name  = ") + QuotedStr(h.field(TypeName)), type);
    if (type.recordCount() != 1) {
      log_(at() + QStringLiteral("单据类型错误,导入失败"));
      return false;
    }
    ParamList p;
    p.setValue(QStringLiteral("date"), h.field(Date));
    p.setValue(QStringLiteral("djType"), type.field(0).asString());
    p.setEscaped(QStringLiteral("dj_Caption"), type.field(1).asString());
    struct Key {
      const char* table;
      int code, name;
      const char* key;
    } const keys[] = {{"basewldw", PartnerCode, PartnerName, "wldw_id"},
                      {"basezy", EmployeeCode, EmployeeName, "jsr_id"},
                      {"baseck", WarehouseCode, WarehouseName, "IntoStock_id"},
                      {"basebm", DepartmentCode, DepartmentName, "dep_id"}};
    for (const Key& k : keys)
      if (const qint64 id = MatchRecord(k.table, h.field(k.code), h.field(k.name)); id > 0)
        p.setValue(QLatin1String(k.key), id);
    code_ = h.field(Code);
    p.setEscaped(QStringLiteral("code"), code_);
    dmMain().ExecProc(QStringLiteral("P_JXC_InertDJIndex"), p, true);
    bill_ = p.value(QStringLiteral("billid")).toLongLong();
    if (bill_ <= 0) {
      // refused without an error: its number is taken (imported before)
      log_(at() + p.value(QStringLiteral("msg")));
      skipping_ = true;
    }
    return true;
  }

  void addLine(const ImportRecord& l) {
    ParamList p = ImportLineParams(l, MatchRecord("basegoods", l.field(importpos::GoodsCode), l.field(importpos::GoodsName)));
    p.setValue(QStringLiteral("id"), bill_);
    dmMain().ExecProc(QStringLiteral("P_JXC_InertDJList"), p, true);
  }

  void post() {
    if (bill_ <= 0) return;
    ParamList p;
    p.setValue(QStringLiteral("billid"), bill_);
    p.setValue(QStringLiteral("czy_id"), TfrmBase::GetOperatorId());
    p.setValue(QStringLiteral("dj_state"), QStringLiteral("1"));
    bill_ = 0;
    dmMain().ExecProc(QStringLiteral("P_JXC_DJ_Post"), p, true);
    log_(QStringLiteral("单据[ ") + code_ + QStringLiteral(" ]导入成功"));
  }

  std::function<void(const QString&)> log_;
  std::function<void(int, int)> progress_;
  qint64 bill_ = 0;
  QString code_;
  int line_ = 0;
  bool skipping_ = false;
};
}  // namespace

bool ImportDocuments(const QString& text, const std::function<void(const QString&)>& log,
                     const std::function<void(int done, int total)>& progress) {
  return ImportRun(log, progress).run(text);
}

TfrmSysYWDJDR::TfrmSysYWDJDR(QWidget* parent) : TfrmBaseDialog(parent) {
  SetTitle(kDocumentImportTitle);
  auto* panel = new QWidget(clientArea());
  panel->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(panel);
  rbdrsj_ = new QRadioButton(QStringLiteral("导入业务单据"), panel);
  rbdrsj_->setChecked(true);
  edpath_ = new ThjLabeledTextEdit(panel);
  edpath_->setObjectName(QStringLiteral("edpath"));
  edpath_->SetCaption(QStringLiteral("导入文件路径"));
  auto* choose = new QPushButton(QStringLiteral("选择"), panel);
  row->addWidget(rbdrsj_);
  row->addWidget(edpath_, 1);
  row->addWidget(choose);
  memo_ = new QPlainTextEdit(clientArea());
  memo_->setObjectName(QStringLiteral("cxMemo1"));
  memo_->setReadOnly(true);
  clientLayout()->addWidget(panel);
  clientLayout()->addWidget(memo_, 1);
  btnOK()->setText(QStringLiteral("导入数据"));
  resize(640, 420);
  connect(choose, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(rbdrsj_, &QRadioButton::clicked, this, [this] {
    edpath_->SetCaption(QStringLiteral("导入文件路径"));
    btnOK()->setText(QStringLiteral("导入数据"));
  });
}

void TfrmSysYWDJDR::Button1Click() {
  const QString path = AskOpenFileName(QString(), QStringLiteral("*.txt"), this);
  if (path.isEmpty()) return;
  if (!QFileInfo::exists(path)) {
    ShowInfo(kTip, QStringLiteral("导入数据的文件不存在,请重新选择!"), this);
    return;
  }
  edpath_->SetText(path);
}

void TfrmSysYWDJDR::btnOKClick() {
  memo_->clear();
  const QString path = edpath_->Text().trimmed();
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    ShowInfo(kTip, QStringLiteral("导入的文件不存在,请重新选择!"), this);
    return;
  }
  QString error;
  const std::optional<QString> text = ReadGbkText(path, &error);
  if (!text) {
    ShowInfo(kTip, QStringLiteral("导入的文件不能读取：") + error, this);
    return;
  }
  struct Hide {
    QWidget* dialog;
    ~Hide() { HideProgress(dialog); }
  } hide{this};
  ImportDocuments(*text, [this](const QString& line) { memo_->appendPlainText(line); },
                  [this](int done, int total) {
                    if (done == 0) ShowProgress(this, QStringLiteral("正在导入单据,请稍后......"), 0, total);
                    else StepProgress(this, done);
                  });
}

namespace {
const bool kRegistered = [] {
  RegisterModule(kDocumentImportModule, kDocumentImportTitle, ModuleKind::Dialog, [] { return new TfrmSysYWDJDR; });
  return true;
}();
}  // namespace

}  // namespace tovrin::sysadmin
