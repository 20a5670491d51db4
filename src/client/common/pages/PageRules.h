#pragma once
// The rules of the grid pages that need no screen: the page feature set and
// the tool buttons it shows, the free rows that appended lines may take, the
// print detail of a grid, and document numbers from their number format.
// The page classes (fuBase.h, fuXAbstract.h) call these; tests drive them
// directly.
#include <QDate>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

#include "platform/print/PrintData.h"

namespace tovrin {

class BandedGrid;
class DataSet;
class GridModel;
struct GridColumn;

// ---------------------------------------------------------------- page feature set
// A 64-bit set; bit n switches one tool button or menu item of the grid page.
using PageFeatureSet = quint64;

namespace PageFeature {
inline constexpr int ColConfigure = 3;    // btnColConfigure "列配置" (menu)
inline constexpr int Add = 4;             // btnAdd "添加"
inline constexpr int CopyAdd = 5;         // btncopyAdd "复制添加"
inline constexpr int Update = 6;          // btnUpdate "修改"
inline constexpr int Del = 7;             // btnDel "删除"
inline constexpr int Find = 8;            // btnFind "查找"
inline constexpr int List = 9;            // btnList "列表显示" (menu)
inline constexpr int AddLevel = 10;       // btnAddLevel "分类"
inline constexpr int Print = 11;          // btnPrint "打印" (shown whatever the bit)
inline constexpr int BillSave = 15;       // btnBillSave "保存过账"
inline constexpr int BillSaveToDraft = 16;  // btnBillSaveToDraft "存为草稿"
inline constexpr int Refurbish = 17;      // btnRefurbish "刷新数据" (menu)
inline constexpr int Up = 19;             // btnUp "顺序上移" (menu)
inline constexpr int Down = 20;           // btnDown "顺序下移" (menu)
inline constexpr int QList = 24;          // btnQList "明细账本"
inline constexpr int Bill = 25;           // btnBill "查看单据"
inline constexpr int Query = 26;          // btnQuery "查询" (captioned "查询条件")
inline constexpr int HongChong = 33;      // btnHongChongPingZheng "红冲单据"
inline constexpr int Qzwc = 37;           // btnqzwc "强制完成"
inline constexpr int SelectAll = 50;      // btnSelecAll "全选" and btnSelecAll_ "全消"
inline constexpr int Kmxq = 54;           // btnkmxq "查看科目" (menu; also the cost right)
inline constexpr int CopyBill = 59;       // btncopyBill "复制单据"
inline constexpr int Jhdd = 60;           // btnjhdd pull a source document (menu; captioned by the page)
inline constexpr int Pcxq = 61;           // btnpcxq "批次详情" (menu)
inline constexpr int Other = 62;          // btnOther "增强功能"
}  // namespace PageFeature

constexpr PageFeatureSet FeatureBit(int bit) { return bit >= 0 && bit < 64 ? PageFeatureSet(1) << bit : 0; }
PageFeatureSet MakeFeatures(std::initializer_list<int> bits);
// The set from its two 32-bit halves, as pages state it (low = bits 0..31).
constexpr PageFeatureSet FeaturesFromHalves(quint32 low, quint32 high) {
  return PageFeatureSet(low) | (PageFeatureSet(high) << 32);
}
constexpr bool HasFeature(PageFeatureSet set, int bit) { return (set & FeatureBit(bit)) != 0; }

// One tool button or menu item of the grid page.
struct PageToolDecl {
  QString name;      // component name ("btnAdd")
  QString caption;   // default caption
  int bit = -1;      // feature bit; -1: not switched by the set
  bool menuOnly = false;  // an item of the grid popup menu, not on the tool bar
};
// Every tool of the grid page in tool-bar order (btnSavePrint, btnExit and
// btnHelp included, with bit -1).
const std::vector<PageToolDecl>& PageToolDecls();
const PageToolDecl* FindPageTool(const QString& name);

// The tools shown for a feature set: those whose bit is set, btnPrint,
// btnExit and btnHelp always, btnkmxq only with the cost right, btnSelecAll_
// with bit 50, btnSavePrint only when post and print are both shown.
QStringList ShownPageTools(PageFeatureSet features, bool costRight);

// ---------------------------------------------------------------- free rows
// The column that tells whether a row holds goods: "goodsid", else "sp_id";
// -1 when the grid has neither.
int GoodsIdColumn(const GridModel& model);
// Whether appended lines may be written into the record: it holds no goods
// (its goods id is not above 0) and nothing typed (every other cell is blank
// or reads as the number 0, the placeholder of empty number cells).
bool IsFreeGridRow(const GridModel& model, int record, int goodsIdColumn);

// ---------------------------------------------------------------- columns
// The column Tag code with 0 resolved: 111 when the column is visible, -1 when hidden.
int EffectiveColumnTag(const GridColumn& column);
// Printed: the Tag's tens digit is 1 (100 + 10 x printed + visible).
bool IsPrintedColumn(const GridColumn& column);

// ---------------------------------------------------------------- print detail
// The print detail of a grid: "行号" plus one text field per printed column
// (named by its caption, band caption + caption while the band headers show;
// equal names made unique), one record per view row in view order, rows
// whose first four cells are all blank left out; cells as the grid shows
// them, masked cost cells "*". The dataset is cleared and created. With
// shownOnly a printed column goes in only while it is shown.
void BuildGridPrintDetail(const BandedGrid& grid, DataSet& out, bool shownOnly = false);
// The field names BuildGridPrintDetail gives, in order ("行号" first).
QStringList PrintDetailFieldNames(const BandedGrid& grid);
// "行号" and the printed columns the user sees: what a print without a
// template of its own lays out (the detail carries the hidden ones too).
QStringList PrintDetailShownNames(const BandedGrid& grid);

// How the grid shows each field of the print detail: a figure with the
// mask of its number kind, summed where the grid's footer sums it (masked
// cost columns are text, as they print "*").
QList<print::DetailFormat> PrintDetailFormats(const BandedGrid& grid);

// ---------------------------------------------------------------- document numbers
// The document number from the sequence number and the number format, for
// the date with the current time of day (FormatBillNumber of DateUtil.h).
QString FormatBillCode(qint64 sequence, const QString& format, const QDate& date);
// The literal part of a number format before its sequence mask, formatted for
// the date ("JH-2008-04-01-" for "\"JH\"\r-\rYYYY\r-\rMM\r-\rDD\r-\r[00000]");
// the whole formatted text when the format has no mask.
QString BillCodePrefix(const QString& format, const QDate& date);
// The sequence number at the end of a document number (its trailing digits
// after the prefix); 0 when there is none.
qint64 BillCodeSequence(const QString& code, const QString& prefix);

}  // namespace tovrin
