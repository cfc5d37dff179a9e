#pragma once
// The caller's list controls as the standard filters and the source complements fill and read
// them: a check-list box (QListWidget with checkable items), a list of whole numbers, a string
// list, a combo box, and a grid (QTableView) whose columns name their fields in the header and
// edit through a pick list.

#include "catalogue/uIPCASP.h"

#include <QStringList>
#include <QStyledItemDelegate>

class QComboBox;
class QListWidget;
class QTableView;

namespace catalogue {

// The header role under which a grid's model names the field a column is bound to
// (QAbstractItemModel::headerData, horizontal orientation).
constexpr int FieldNameRole = Qt::UserRole + 1;

// A grid column's editor with a pick list: a combo box offering the list's texts, which the user
// may also overtype.
class TPickListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QStringList PickList;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

namespace componentes {

QListWidget* listaMarcavel(const TComponente& c);
const QList<int>* listaNumeros(const TComponente& c);
QStringList* listaTextos(const TComponente& c);
QComboBox* caixaCombinada(const TComponente& c);
QTableView* grade(const TComponente& c);

// Replaces the items by unchecked checkable ones; item i stands for member i.
void preencheLista(QListWidget* lista, const QStringList& legendas);
// The positions of the checked items, first to last.
QList<int> itensMarcados(const QListWidget* lista);

// Appends a condition after " OR " when the text so far is not blank; an empty one adds nothing.
void juntaComOu(QString& texto, const QString& condicao);
// "(" + texto + ")", or the empty text when texto is blank.
QString entreParenteses(const QString& texto);

// The first column of the grid bound to one of the fields (compared in upper case), or -1.
int colunaDoCampo(const QTableView* g, const QStringList& campos);
// The pick list of a grid column, installing a pick-list editor on the column when it has none.
TPickListDelegate* pickListDaColuna(QTableView* g, int coluna);

}  // namespace componentes
}  // namespace catalogue
