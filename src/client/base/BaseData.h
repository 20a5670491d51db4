#pragma once
// The master data behind the editors, without widgets: the kinds (goods,
// partners, employees, warehouses, departments) with their procedures, the
// input rules of the editors, and the store that reads and saves one record
// through the data module. Tests drive these directly.
//
// Values travel as the name=value lists the editors collect
// (CollectEditorValues: typed text escaped); the names are the parameters
// of the save procedures (p_base_Up_Goods, p_Base_Up_Wldw, p_Base_Up_zy,
// p_Base_Up_ck, p_base_Up_BM), and the one-record query (PX_Get_BaseOne)
// returns the record under the same names.
#include <QString>
#include <vector>

#include "common/ParamList.h"

namespace tovrin {
class DataSet;
}

namespace tovrin::base {

enum class BaseKind { Goods, Partner, Employee, Warehouse, Department };

struct BaseKindInfo {
  BaseKind kind;
  QString group;       // editor group of the picker ("sp", "wldw", "zhiyuan", "cangku", "bumen")
  QString caption;     // "商品"
  QString title;       // the editor's title ("商品信息")
  QString fieldKind;   // code of the kind in the field captions (FieldKind)
  QString oneQuery;    // QueryType of PX_Get_BaseOne
  QString saveProc;
  QString deleteProc;  // goods: p_base_Up_Goods with del "1"
};

const BaseKindInfo& KindInfo(BaseKind kind);
// The kind of an editor group; false when the group is none of these.
bool KindOfGroup(const QString& group, BaseKind* kind);

// One unit of a goods; the first of a goods' units is its base unit.
struct GoodsUnit {
  qint64 id = 0;
  QString unit;
  double rate = 1;
  QString barcode;
  double price = 0;  // retail price
  double price1 = 0, price2 = 0, price3 = 0, price4 = 0, price5 = 0;
  double lowestSalePrice = 0;
};

// The cost methods and goods types in the order of their codes.
const QStringList& CostMethodNames();  // 移动加权平均, 手工指定, 先进先出, 后进先出
const QStringList& GoodsTypeNames();   // 商品, 服务
const QStringList& PartnerTypeNames(); // 客户/供应商, 客户

// The input rules of an editor. Check returns the refusal of the first
// value that breaks a rule (the offending field's name in *field), or an
// empty text when the record may be sent.
class BaseRecordRules {
 public:
  explicit BaseRecordRules(BaseKind kind) : kind_(kind) {}
  QString Check(const ParamList& values, QString* field = nullptr) const;
  // The units of a goods (the offending row in *row).
  static QString CheckUnits(const std::vector<GoodsUnit>& units, int* row = nullptr);

 private:
  BaseKind kind_;
};

// Reading and saving through the data module; server refusals raise
// tovrin::Error with the server's text.
class BaseStore {
 public:
  // The record (empty dataset when it is gone).
  static void LoadOne(BaseKind kind, qint64 id, DataSet& ds);
  static std::vector<GoodsUnit> LoadUnits(qint64 goodsId);
  // Saves the values (id 0 or absent: a new record below parentId) after the
  // rules passed; returns the record's id. Goods send their units with them
  // (one request, one transaction). The pinyin code follows the full name when
  // blank. Afterwards the cached lists of warehouses, employees and
  // departments reload at their next use; goods and partner caches follow
  // the server's change stamps.
  static qint64 Save(BaseKind kind, qint64 parentId, const ParamList& values,
                     const std::vector<GoodsUnit>& units = {});
  static void Delete(BaseKind kind, qint64 id);

  // Classes of the trees: a class is a record with members below it.
  static qint64 AddClass(BaseKind kind, qint64 parentId, const QString& code, const QString& name);
  static void RenameClass(BaseKind kind, qint64 id, const QString& code, const QString& name);
  static void DeleteClass(BaseKind kind, qint64 id) { Delete(kind, id); }

  // The parameter list Save sends (public for tests of its form).
  static ParamList SaveParams(BaseKind kind, qint64 parentId, const ParamList& values,
                              const std::vector<GoodsUnit>& units);
};

// The picture file of a goods: <program folder>temp/<account-set database
// name>Image<goods id>.jpg, where the document forms look for it.
QString GoodsPictureFile(qint64 goodsId);

}  // namespace tovrin::base
