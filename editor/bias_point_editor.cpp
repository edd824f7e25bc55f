#include "editor/bias_point_editor.h"

#include "editor/edit_d50_doc.h"
#include "model/param_catalogue.h"
#include "model/patch_record.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <array>
#include <string>

BiasPointEditor::BiasPointEditor() : ValueEditor(kBiasPointEditorDialog) {}

void BiasPointEditor::OnInitDialog() {
    const ParamDescriptor& row = Row();
    m_savedValue = Document().GetByte(Index());

    MakeButtons();
    m_field = new QLineEdit(BiasText(m_savedValue), this);
    m_field->setObjectName(QStringLiteral("valueField"));
    m_field->setReadOnly(true);
    m_slider = MakeSlider(row.low, row.high, m_savedValue);

    auto* layout = new QGridLayout(this);
    layout->addWidget(CancelButton(), 0, 0);
    layout->addWidget(m_field, 0, 1);
    layout->addWidget(OkButton(), 0, 2);
    layout->addWidget(m_slider, 1, 0, 1, 3);
}

void BiasPointEditor::ShowStoredValue() {
    const int stored = Document().GetByte(Index());
    m_field->setText(BiasText(stored));
    PlaceSlider(m_slider, stored);
}

void BiasPointEditor::OnSliderMoved(int position) {
    m_field->setText(BiasText(position));
    WriteValue(position);
}

QString BiasPointEditor::BiasText(int stored) const {
    // The text the leaf shows for this value, so editor and tree can never disagree: the
    // catalogue's label of a patch holding the value, without the name and the brackets.
    d50::PatchData patch{};
    patch[static_cast<std::size_t>(Index())] = static_cast<std::uint8_t>(stored);
    const std::string label = Catalogue().FormatLabel(Index(), patch.data());
    const std::size_t open = label.rfind(" [");
    const std::size_t close = label.rfind(']');
    if (open == std::string::npos || close == std::string::npos || close < open + 2) {
        return QString::fromStdString(label);
    }
    return QString::fromStdString(label.substr(open + 2, close - open - 2));
}
