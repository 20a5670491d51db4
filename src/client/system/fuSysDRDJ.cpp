#include "client/system/fuSysDRDJ.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "client/bills/LineImportHook.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "common/AppDir.h"
#include "common/Gbk.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmProgressor.h"
#include "client/common/pages/fuBase.h"
#include "client/system/XlsxRows.h"
#include "common/Error.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"
#include "client/common/pages/fuXAbstract.h"
#include "platform/xlsx/XlsxExport.h"

namespace tovrin::sysadmin {

namespace {

const QString kNotUnique = QStringLiteral("不能确定商品资料唯一性");

QString Number(const QString& text) {
  bool ok = false;
  const double d = QLocale::c().toDouble(text.trimmed(), &ok);
  return QLocale::c().toString(ok ? d : 0.0, 'g', QLocale::FloatingPointShortest);
}

// A text file as users make it: UTF-8 (with or without a byte-order mark),
// else GBK, the code page of the Chinese editors; `gbk` tells which, so a
// marked-up copy is written back the same way.
bool ReadTextLines(const QString& path, QStringList& lines, bool* gbk = nullptr) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray bytes = f.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(bytes);
  const bool isGbk = utf8.hasError();
  if (isGbk) text = fromGbk(bytes);
  if (gbk) *gbk = isGbk;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines = text.split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return true;
}

bool WriteTextLines(const QString& path, const QStringList& lines, bool gbk = false) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  // GBK files are the Chinese editors' text files: lines end with CR LF
  const QString end = gbk ? QStringLiteral("\r\n") : QStringLiteral("\n");
  QString text;
  for (const QString& l : lines) text += l + end;
  f.write(gbk ? toGbk(text) : text.toUtf8());
  return f.commit();
}

// A new file in the program folder's temp, which belongs to this user and
// installation: prefix + the time stamp + ".txt".
QString TimeStampedPath(const QString& prefix = QStringLiteral("xidmccidmcid")) {
  QDir().mkpath(GetAppDir() + QStringLiteral("temp"));
  const QString base = QDir(GetAppDir() + QStringLiteral("temp")).filePath(prefix +
                                                      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
  QString path = base + QStringLiteral(".txt");
  for (int n = 1; QFile::exists(path); ++n) path = base + QStringLiteral("_%1.txt").arg(n);
  return path;
}

}  // namespace

QStringList SplitImportRow(const QString& line, QChar separator) {
  QStringList out;
  QString cur;
  qsizetype i = 0;
  const qsizetype n = line.size();
  if (n == 0) return out;
  for (;;) {
    cur.clear();
    if (i < n && line[i] == u'"') {
      ++i;
      while (i < n) {
        if (line[i] == u'"') {
          if (i + 1 < n && line[i + 1] == u'"') {
            cur += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        cur += line[i++];
      }
    }
    while (i < n && line[i] != separator && line[i].unicode() >= 0x20) cur += line[i++];
    out << cur;
    if (i >= n) break;
    ++i;  // the separator or the control character that ended the field
  }
  return out;
}

TfrmSysDRDJ::TfrmSysDRDJ(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSysDRDJ"));
  SetTitle(QStringLiteral("导入单据"));
  auto* format = new QHBoxLayout;
  format->addWidget(new QLabel(QStringLiteral("选择导入文件格式："), clientArea()));
  rbEXCEL_ = new QRadioButton(QStringLiteral("Excel"), clientArea());
  rbEXCEL_->setObjectName(QStringLiteral("rbEXCEL"));
  rbTXT_ = new QRadioButton(QStringLiteral("txt"), clientArea());
  rbTXT_->setObjectName(QStringLiteral("rbTXT"));
  rbEXCEL_->setChecked(true);
  format->addWidget(rbEXCEL_);
  format->addWidget(rbTXT_);
  format->addStretch(1);
  clientLayout()->addLayout(format);

  rgfgf_ = new QGroupBox(QStringLiteral("分隔符"), clientArea());
  rgfgf_->setObjectName(QStringLiteral("rgfgf"));
  separators_ = new QButtonGroup(this);
  auto* sl = new QHBoxLayout(rgfgf_);
  for (int i = 0; i < 4; ++i) {
    auto* b = new QRadioButton(QString(bills::ImportDelimiter(i)), rgfgf_);
    separators_->addButton(b, i);
    sl->addWidget(b);
  }
  separators_->button(0)->setChecked(true);
  rgfgf_->setEnabled(false);
  clientLayout()->addWidget(rgfgf_);

  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(new QLabel(QStringLiteral("导入文件地址："), clientArea()));
  edpath_ = new QLineEdit(clientArea());
  edpath_->setObjectName(QStringLiteral("edpath"));
  edpath_->setMinimumWidth(260);
  pathRow->addWidget(edpath_, 1);
  btnpath_ = new QPushButton(QStringLiteral("浏览"), clientArea());
  btnpath_->setObjectName(QStringLiteral("btnpath"));
  pathRow->addWidget(btnpath_);
  clientLayout()->addLayout(pathRow);
  clientLayout()->addWidget(new QLabel(QStringLiteral("温馨提示：") +
                                           QStringLiteral("你导入的EXCEL文件字段名称和顺序必须与“单据导入模板”相符合"),
                                       clientArea()));

  rgbiaotixuanzhe_ = new QGroupBox(QStringLiteral("导入"), clientArea());
  rgbiaotixuanzhe_->setObjectName(QStringLiteral("rgbiaotixuanzhe"));
  grids_ = new QButtonGroup(this);
  auto* gl = new QHBoxLayout(rgbiaotixuanzhe_);
  const QString gridNames[] = {QStringLiteral("上表体"), QStringLiteral("下表体")};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QRadioButton(gridNames[i], rgbiaotixuanzhe_);
    grids_->addButton(b, i);
    gl->addWidget(b);
  }
  grids_->button(0)->setChecked(true);
  clientLayout()->addWidget(rgbiaotixuanzhe_);

  auto* templ = new QLabel(QStringLiteral("<a href=\"#\">点此下载导入模板</a>"), clientArea());
  templ->setObjectName(QStringLiteral("Label5"));
  templ->setCursor(Qt::PointingHandCursor);
  connect(templ, &QLabel::linkActivated, this, [this] { Label5Click(); });
  clientLayout()->addWidget(templ);
  connect(rbEXCEL_, &QRadioButton::toggled, this, [this] { rbEXCELClick(); });
  connect(btnpath_, &QPushButton::clicked, this, [this] { btnpathClick(); });
}

int TfrmSysDRDJ::SeparatorItem() const { return std::max(0, separators_->checkedId()); }
void TfrmSysDRDJ::SetSeparatorItem(int item) {
  if (auto* b = separators_->button(std::clamp(item, 0, 3))) b->setChecked(true);
}
int TfrmSysDRDJ::GridItem() const { return std::max(0, grids_->checkedId()); }
void TfrmSysDRDJ::SetGridItem(int item) {
  if (auto* b = grids_->button(std::clamp(item, 0, 1))) b->setChecked(true);
}

void TfrmSysDRDJ::rbEXCELClick() {
  rgfgf_->setEnabled(rbTXT_->isChecked());
  if (separators_->checkedId() < 0) SetSeparatorItem(0);
}

void TfrmSysDRDJ::btnpathClick() {
  const QString path = QFileDialog::getOpenFileName(
      this, QStringLiteral("导入文件"), QString(),
      rbEXCEL_->isChecked() ? QStringLiteral("Excel (*.xlsx)") : QStringLiteral("txt (*.txt);;* (*)"));
  if (path.isEmpty()) return;
  if (!QFile::exists(path)) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("导入数据的文件不存在,请重新选择!"), this);
    return;
  }
  edpath_->setText(path);
}

bool TfrmSysDRDJ::Label5Click() {
  const bool excel = rbEXCEL_->isChecked();
  QString path = AskSaveFileName(QStringLiteral("单据导入模板"), QString(),
                                 excel ? QStringLiteral("Excel (*.xlsx)") : QStringLiteral("txt (*.txt)"), this);
  if (path.isEmpty()) return false;
  const QString ext = excel ? QStringLiteral(".xlsx") : QStringLiteral(".txt");
  if (!path.contains(ext)) path += ext;
  if (QFile::exists(path) &&
      AskChoice(QStringLiteral("提示"), QStringLiteral("文件名：") + path + QStringLiteral("已经存在，是否替换现有文件？"),
                {QStringLiteral("是(&O)"), QStringLiteral("否(&C)")}, 1, this) != 1)
    return false;
  const QStringList captions = {QStringLiteral("商品编号"), QStringLiteral("商品条码"), QStringLiteral("商品全名"),
                                QStringLiteral("商品单位"), QStringLiteral("数量"), QStringLiteral("单价")};
  try {
    if (excel) {
      ShowProgress(this, QStringLiteral("正在创建模板,请梢后......"), 0, 5);
      struct Hide {
        QWidget* page;
        ~Hide() { HideProgress(page); }
      } hide{this};
      xlsx::WriteTextSheets(path, {{QStringLiteral("Sheet1"), {captions}, true}});
    } else {
      const QString s(bills::ImportDelimiter(SeparatorItem()));
      if (!WriteTextLines(path, {captions.join(u' ' + s + u' ')}, true))
        throw Error(QStringLiteral("无法写入文件：") + path);
    }
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    return false;
  }
  return true;
}

void TfrmSysDRDJ::btnOKClick() {
  if (RunImport()) TfrmBaseDialog::btnOKClick();
}

bool TfrmSysDRDJ::Execute() {
  if (HasDialogAnswerer()) {
    for (;;) {
      const DialogAnswer a = AnswerDialog(AskedDialog{QStringLiteral("lineimport"), windowTitle(),
                                                      QStringLiteral("选择导入文件格式："),
                                                      {QStringLiteral("Excel"), QStringLiteral("txt")}, 0, {}});
      if (a.button < 1) return false;
      const QString path = a.texts.value(0);
      edpath_->setText(path);
      const QString format = a.texts.value(1);
      const bool txt = format.isEmpty() ? !path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
                                        : format.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
      (txt ? rbTXT_ : rbEXCEL_)->setChecked(true);
      SetSeparatorItem(a.texts.value(2).toInt());
      SetGridItem(a.texts.value(3).toInt());
      if (RunImport()) return true;
    }
  }
  exec();
  return Confirmed();
}

QString TfrmSysDRDJ::JoinItems(const QStringList& items) const {
  QStringList out;
  for (const QString& s : items) out << bills::EncodeImportItem(s, separator_);
  return out.join(separator_);
}

bool TfrmSysDRDJ::ReadExcelRows(QStringList& lines) {
  QString error;
  const auto rows = ReadXlsxRows(edpath_->text(), &error);
  if (!rows) {
    ShowInfo(QStringLiteral("提示"), error, this);
    return false;
  }
  const QString s(separator_);
  lines << QStringLiteral("商品编号 ") + s + QStringLiteral("商品条码 ") + s + QStringLiteral("商品全名 ") + s +
               QStringLiteral("商品单位 ") + s + QStringLiteral("数量 ") + s + QStringLiteral("单价") + s;
  for (size_t r = 1; r < rows->size(); ++r) {
    QStringList cells = (*rows)[r];
    for (QString& c : cells) c = c.trimmed();
    if (cells.value(0).isEmpty() && cells.value(1).isEmpty() && cells.value(2).isEmpty()) break;
    lines << JoinItems(cells);
  }
  return true;
}

bool TfrmSysDRDJ::RunImport() {
  resultPath_.clear();
  markedCopy_.clear();
  const QString path = edpath_->text();
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("导入的文件不存在,请重新选择!"), this);
    if (btnpath_->isEnabled() && btnpath_->isVisible()) btnpath_->setFocus();
    return false;
  }
  separator_ = bills::ImportDelimiter(SeparatorItem());
  const bool txt = rbTXT_->isChecked();
  QStringList input;   // the rows as read (text input: the file's lines)
  bool inputGbk = false;  // a text file in GBK is marked up in GBK
  QStringList result;  // line 0 and the completed lines
  if (txt) {
    if (!ReadTextLines(path, input, &inputGbk)) {
      ShowInfo(QStringLiteral("提示"), QStringLiteral("无法读取导入文件：") + path, this);
      return false;
    }
    if (!input.isEmpty()) result << input.first();
  } else {
    QStringList lines;
    if (!ReadExcelRows(lines)) return false;
    result << lines.first();
    input = lines;
  }
  struct Hide {
    QWidget* dialog;
    ~Hide() { HideProgress(dialog); }
  } hide{this};
  if (input.size() > 1) ShowProgress(this, QStringLiteral("正在导入,请稍后......"), 0, double(input.size() - 1));
  try {
    for (int i = 1; i < input.size(); ++i) {
      if (i > 1) StepProgress(this, i - 1);
      QStringList items;
      if (txt) items = SplitImportRow(input[i], separator_);
      else
        for (const QString& it : input[i].split(separator_)) items << bills::DecodeImportItem(it);
      if (txt && input[i].trimmed().isEmpty()) continue;
      while (items.size() < 6) items << QString();
      const QString code = items[0].trimmed(), barcode = items[1].trimmed(), name = items[2].trimmed();
      const QString unit = items[3].trimmed();
      ParamList params;
      params.setValue(QStringLiteral("QueryType"), QStringLiteral("XZSP"));
      params.setValue(QStringLiteral("Filter"), QStringLiteral(";djtype=%1").arg(billType_));
      QString goods = QStringLiteral(";isstop=0;czy_id=") + escapeValue(TfrmBase::GetOperatorId());
      if (!code.isEmpty()) goods += QStringLiteral(";code=") + escapeValue(code);
      if (!barcode.isEmpty()) goods += QStringLiteral(";allfilter=") + escapeValue(barcode);
      if (!name.isEmpty()) goods += QStringLiteral(";fullname=") + escapeValue(name);
      params.setValue(QStringLiteral("GoodsStr"), goods);
      DataSet found;
      dmMain().ExecProcQuery(QStringLiteral("P_Base_Get_Goods"), params, found);
      if (found.recordCount() != 1) {
        if (txt) {
          // the row is marked in the input file, so the operator can see and correct it
          QStringList marked = SplitImportRow(input[i], separator_);
          while (marked.size() < 6) marked << QString();
          marked.insert(6, kNotUnique);
          QStringList quoted;
          for (QString m : marked) {
            if (m.contains(separator_) || m.contains(u'"') || m.contains(u' '))
              m = u'"' + m.replace(QLatin1String("\""), QLatin1String("\"\"")) + u'"';
            quoted << m;
          }
          // a marked copy in the temporary folder: the user's own file is never written
          QStringList back = input;
          back[i] = quoted.join(separator_);
          const QString copy = TimeStampedPath(QFileInfo(path).completeBaseName() + u'-');
          if (WriteTextLines(copy, back, inputGbk)) markedCopy_ = copy;
        }
        HideProgress(this);
        ShowInfo(QStringLiteral("提示"),
                 QStringLiteral("无法导入，请检查文件第 %1 行").arg(i) +
                     (markedCopy_.isEmpty() ? QString() : QStringLiteral("\n已标注的文件：") + markedCopy_),
                 this);
        return false;
      }
      QStringList out = items.mid(0, 6);
      out << QStringLiteral("qty=") + Number(items[4]) << QStringLiteral("Price=") + Number(items[5]);
      if (!unit.isEmpty()) {
        DataSet u;
        dmMain().ExecQuery(QStringLiteral("SELECT a.* FROM baseGoodsUnit AS a  WHERE a.Goodsid = ") +
                               SqlNum(found.fieldByName(QStringLiteral("goodsid")).asInteger()) +
                               QStringLiteral(" AND a.unit = ") + QuotedStr(unit),
                           u);
        if (u.recordCount() == 1)
          out << QStringLiteral("unitid=") + u.fieldByName(QStringLiteral("id")).asString()
              << QStringLiteral("unitName=") + u.fieldByName(QStringLiteral("unit")).asString()
              << QStringLiteral("rate=") + u.fieldByName(QStringLiteral("rate")).asString();
      }
      for (int f = 0; f < found.fieldCount(); ++f)
        out << found.field(f).name() + u'=' + found.field(f).asString();
      // names stay as they are; the values and input fields are escaped
      QStringList encoded;
      for (const QString& it : out) {
        const qsizetype eq = encoded.size() >= 6 ? it.indexOf(u'=') : -1;
        encoded << (eq > 0 ? it.left(eq + 1) + bills::EncodeImportItem(it.mid(eq + 1), separator_)
                           : bills::EncodeImportItem(it, separator_));
      }
      result << encoded.join(separator_);
    }
  } catch (const Error& e) {
    HideProgress(this);
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    return false;
  }
  HideProgress(this);
  const QString target = TimeStampedPath();
  if (!WriteTextLines(target, result)) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("无法写入文件：") + target, this);
    return false;
  }
  resultPath_ = target;
  return true;
}

namespace {

// The document forms reach the dialog through their hook.
const bool kInstalled = [] {
  bills::LineImportDialog() = [](int billType, bool gridChoice, QWidget* parent) -> std::optional<bills::LineImportFile> {
    TfrmSysDRDJ dlg(parent);
    dlg.SetBillType(billType);
    dlg.rgbiaotixuanzhe()->setVisible(gridChoice);
    if (!dlg.Execute() || dlg.ResultPath().isEmpty()) return std::nullopt;
    return bills::LineImportFile{dlg.ResultPath(), dlg.Separator(), gridChoice ? dlg.GridItem() : 0};
  };
  bills::XlsxRowsReader() = [](const QString& path, int columns, QString* error) {
    XlsxLimits limits;
    limits.columns = columns;
    return ReadXlsxRows(path, error, limits);
  };
  return true;
}();

}  // namespace

}  // namespace tovrin::sysadmin
