/*
 * Qt helpers behind TComponente. They pull a widget or list pointer out of the variant, fill and
 * read checkable lists, join OR conditions, and equip a grid column with a pick-list delegate
 * whose editable combo box edits the cell.
 */
#include "catalogue/uTPCASP_Componentes.h"

#include <QComboBox>
#include <QListWidget>
#include <QTableView>

namespace catalogue {

QWidget* TPickListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Editable, so text outside PickList can be typed. The list is copied when the editor opens,
    // so later changes affect only editors opened afterwards.
    auto* editor = new QComboBox(parent);
    editor->setEditable(true);
    editor->addItems(PickList);
    return editor;
}

void TPickListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentText(index.data(Qt::EditRole).toString());
}

void TPickListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        model->setData(index, combo->currentText(), Qt::EditRole);
}

namespace componentes {

namespace {

template <typename W>
W* widget(const TComponente& c)
{
    // Gives null when the variant holds another alternative or an object of a different class.
    if (QObject* const* o = std::get_if<QObject*>(&c))
        return qobject_cast<W*>(*o);
    return nullptr;
}

}  // namespace

QListWidget* listaMarcavel(const TComponente& c)
{
    return widget<QListWidget>(c);
}

const QList<int>* listaNumeros(const TComponente& c)
{
    QList<int>* const* p = std::get_if<QList<int>*>(&c);
    return p ? *p : nullptr;
}

QStringList* listaTextos(const TComponente& c)
{
    QStringList* const* p = std::get_if<QStringList*>(&c);
    return p ? *p : nullptr;
}

QComboBox* caixaCombinada(const TComponente& c)
{
    return widget<QComboBox>(c);
}

QTableView* grade(const TComponente& c)
{
    return widget<QTableView>(c);
}

void preencheLista(QListWidget* lista, const QStringList& legendas)
{
    lista->clear();
    for (const QString& s : legendas) {
        auto* item = new QListWidgetItem(s, lista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

QList<int> itensMarcados(const QListWidget* lista)
{
    QList<int> out;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            out << i;
    return out;
}

void juntaComOu(QString& texto, const QString& condicao)
{
    if (condicao.isEmpty())
        return;
    // An empty condition changes nothing; "a" joined with "b" gives "a OR b".
    texto = texto.trimmed().isEmpty() ? texto + condicao : texto + QStringLiteral(" OR ") + condicao;
}

QString entreParenteses(const QString& texto)
{
    return texto.trimmed().isEmpty() ? QString() : u'(' + texto + u')';
}

int colunaDoCampo(const QTableView* g, const QStringList& campos)
{
    const QAbstractItemModel* m = g->model();
    if (!m)
        return -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (campos.contains(m->headerData(c, Qt::Horizontal, FieldNameRole).toString().toUpper()))
            return c;
    return -1;
}

TPickListDelegate* pickListDaColuna(QTableView* g, int coluna)
{
    // Reuses a delegate already on the column; a new one is parented to the grid, which then owns
    // it.
    if (auto* d = qobject_cast<TPickListDelegate*>(g->itemDelegateForColumn(coluna)))
        return d;
    auto* d = new TPickListDelegate(g);
    g->setItemDelegateForColumn(coluna, d);
    return d;
}

}  // namespace componentes
}  // namespace catalogue
