#include "client/common/pages/PageRules.h"

#include <QDateTime>
#include <QRegularExpression>

#include "common/DateUtil.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/NumberFormat.h"

namespace tovrin {

PageFeatureSet MakeFeatures(std::initializer_list<int> bits) {
  PageFeatureSet s = 0;
  for (int b : bits) s |= FeatureBit(b);
  return s;
}

const std::vector<PageToolDecl>& PageToolDecls() {
  using namespace PageFeature;
  static const std::vector<PageToolDecl> decls = {
      {"btnQuery", "查询条件", Query, false},
      {"btnAdd", "添加", Add, false},
      {"btncopyAdd", "复制添加", CopyAdd, false},
      {"btnUpdate", "修改", Update, false},
      {"btnDel", "删除", Del, false},
      {"btnFind", "查找", Find, false},
      {"btnAddLevel", "分类", AddLevel, false},
      {"btnQList", "明细账本", QList, false},
      {"btnBill", "查看单据", Bill, false},
      {"btnBillSave", "保存过账", BillSave, false},
      {"btnBillSaveToDraft", "存为草稿", BillSaveToDraft, false},
      {"btnSavePrint", "过账打印", -1, false},
      {"btnHongChongPingZheng", "红冲单据", HongChong, false},
      {"btnqzwc", "强制完成", Qzwc, false},
      {"btnSelecAll", "全选", SelectAll, false},
      {"btnSelecAll_", "全消", SelectAll, false},
      {"btncopyBill", "复制单据", CopyBill, false},
      {"btnOther", "增强功能", Other, false},
      {"btnPrint", "打印", Print, false},
      {"btnHelp", "帮助", -1, false},
      {"btnExit", "退出", -1, false},
      // items of the grid popup menu
      {"btnRefurbish", "刷新数据", Refurbish, true},
      {"btnList", "列表显示", List, true},
      {"btnUp", "顺序上移", Up, true},
      {"btnDown", "顺序下移", Down, true},
      {"btnjhdd", "引用单据", Jhdd, true},
      {"btnpcxq", "批次详情", Pcxq, true},
      {"btnkmxq", "查看科目", Kmxq, true},
      {"btnColConfigure", "列配置", ColConfigure, true},
  };
  return decls;
}

const PageToolDecl* FindPageTool(const QString& name) {
  for (const PageToolDecl& s : PageToolDecls())
    if (s.name == name) return &s;
  return nullptr;
}

QStringList ShownPageTools(PageFeatureSet features, bool costRight) {
  QStringList shown;
  const bool post = HasFeature(features, PageFeature::BillSave);
  for (const PageToolDecl& s : PageToolDecls()) {
    bool on;
    if (s.name == QLatin1String("btnPrint") || s.name == QLatin1String("btnExit") ||
        s.name == QLatin1String("btnHelp"))
      on = true;
    else if (s.name == QLatin1String("btnSavePrint"))
      on = post;  // print is always shown, so post decides
    else if (s.name == QLatin1String("btnkmxq"))
      on = HasFeature(features, s.bit) && costRight;
    else
      on = HasFeature(features, s.bit);
    if (on) shown << s.name;
  }
  return shown;
}

// ---------------------------------------------------------------- free rows

int GoodsIdColumn(const GridModel& model) {
  const int c = model.columnIndex(QStringLiteral("goodsid"));
  return c >= 0 ? c : model.columnIndex(QStringLiteral("sp_id"));
}

bool IsFreeGridRow(const GridModel& model, int record, int goodsIdColumn) {
  if (record < 0 || record >= model.recordCount()) return false;
  if (goodsIdColumn >= 0 && CellNumber(model.value(record, goodsIdColumn)) > 0) return false;
  for (int c = 0; c < model.columnCount(); ++c) {
    if (c == goodsIdColumn || model.isBlank(record, c)) continue;
    bool ok = false;
    const double n = CellNumber(model.value(record, c), &ok);
    if (!ok || n != 0.0) return false;  // typed text or a figure
  }
  return true;
}

// ---------------------------------------------------------------- columns

int EffectiveColumnTag(const GridColumn& column) {
  if (column.tag != 0) return column.tag;
  return column.visible ? 111 : -1;
}

bool IsPrintedColumn(const GridColumn& column) {
  const int tag = EffectiveColumnTag(column);
  return tag >= 100 && (tag / 10) % 10 == 1;
}

// ---------------------------------------------------------------- print detail

namespace {

std::vector<int> printedColumns(const BandedGrid& grid, bool shownOnly = false) {
  std::vector<int> cols;
  const GridModel* m = grid.model();
  for (int logical : grid.visualOrder())
    if (logical >= 0 && logical < m->columnCount() && IsPrintedColumn(m->column(logical)) &&
        (!shownOnly || m->column(logical).visible))
      cols.push_back(logical);
  return cols;
}

QString printName(const BandedGrid& grid, int col) {
  const GridModel* m = grid.model();
  const GridColumn& c = m->column(col);
  if (grid.bandsShown() && c.band >= 0 && c.band < m->bandCount()) return m->band(c.band).caption + c.caption();
  return c.caption();
}

}  // namespace

QStringList PrintDetailFieldNames(const BandedGrid& grid) {
  DataSet ds;
  BuildGridPrintDetail(grid, ds);
  return ds.fieldNames();
}

QStringList PrintDetailShownNames(const BandedGrid& grid) {
  QStringList names{QStringLiteral("行号")};
  for (int c : printedColumns(grid))
    if (grid.model()->column(c).visible) names << printName(grid, c);
  return names;
}

void BuildGridPrintDetail(const BandedGrid& grid, DataSet& out, bool shownOnly) {
  const GridModel* m = grid.model();
  const std::vector<int> cols = printedColumns(grid, shownOnly);
  out.clear();
  AddFieldDef(out, QStringLiteral("行号"), FieldType::String, 0);
  for (int c : cols) AddFieldDef(out, printName(grid, c), FieldType::String, 0);
  out.createDataSet();

  const int lead = std::min(4, m->columnCount());
  int line = 0;
  for (int v = 0; v < m->viewRowCount(); ++v) {
    const int r = m->recordAt(v);
    bool blank = lead > 0;
    for (int c = 0; c < lead && blank; ++c) blank = m->displayText(r, c).trimmed().isEmpty();
    if (blank) continue;
    std::vector<Value> values;
    values.reserve(cols.size() + 1);
    values.emplace_back(QString::number(++line));
    for (int c : cols) values.emplace_back(m->isMasked(c) ? QStringLiteral("*") : m->displayText(r, c));
    out.appendRecord(values);
  }
  out.first();
}

QList<print::DetailFormat> PrintDetailFormats(const BandedGrid& grid) {
  const GridModel* m = grid.model();
  QList<print::DetailFormat> formats;
  // the names as BuildGridPrintDetail gives them (equal names made unique)
  const std::vector<int> cols = printedColumns(grid);
  DataSet fields;
  AddFieldDef(fields, QStringLiteral("行号"), FieldType::String, 0);
  for (int c : cols) AddFieldDef(fields, printName(grid, c), FieldType::String, 0);
  const QStringList names = fields.fieldNames();
  for (size_t i = 0; i < cols.size() && int(i) + 1 < names.size(); ++i) {
    const GridColumn& c = m->column(cols[i]);
    print::DetailFormat f;
    f.field = names[int(i) + 1];
    f.number = c.isNumber() && !m->isMasked(cols[i]);
    // a two-row header prints its band caption above the column's
    if (grid.bandsShown() && c.band >= 0 && c.band < m->bandCount() && !m->band(c.band).caption.isEmpty())
      f.caption = m->band(c.band).caption + QLatin1Char('\n') + c.caption();
    if (f.number) {
      f.mask = MaskOf(c.numberKind());
      f.sum = c.tags.footer == FooterKind::Sum;
    }
    formats.append(f);
  }
  return formats;
}

// ---------------------------------------------------------------- document numbers

QString FormatBillCode(qint64 sequence, const QString& format, const QDate& date) {
  return FormatBillNumber(sequence, format, QDateTime(date, QTime::currentTime()));
}

QString BillCodePrefix(const QString& format, const QDate& date) {
  QString f = format;
  f.remove(QLatin1Char('\r'));
  f.remove(QLatin1Char('\n'));
  static const QRegularExpression mask(QStringLiteral("\\[0+\\]"));
  const QRegularExpressionMatch hit = mask.match(f);
  if (hit.hasMatch()) f.truncate(hit.capturedStart());
  return FormatDateTime(f, QDateTime(date, QTime::currentTime()));
}

qint64 BillCodeSequence(const QString& code, const QString& prefix) {
  QString tail = code.trimmed();
  if (!prefix.isEmpty() && tail.startsWith(prefix)) tail = tail.mid(prefix.size());
  int end = int(tail.size());
  int begin = end;
  while (begin > 0 && tail.at(begin - 1).isDigit()) --begin;
  if (begin == end) return 0;
  bool ok = false;
  const qint64 n = tail.mid(begin, end - begin).toLongLong(&ok);
  return ok ? n : 0;
}

}  // namespace tovrin
