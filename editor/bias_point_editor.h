#pragma once
// The editor of a Bias Point/Dir parameter: a slider over the stored values 0..127 and the bias
// text of the position ("<A1" .. "<C7" below the point, "A1>" .. "C7>" above it).

#include "editor/value_editor.h"

class QLineEdit;

class BiasPointEditor : public ValueEditor {
    Q_OBJECT

public:
    BiasPointEditor();

    QLineEdit* Field() const { return m_field; }
    QSlider* Slider() const { return m_slider; }

protected:
    void OnInitDialog() override;
    void ShowStoredValue() override;
    void OnSliderMoved(int position) override;

private:
    QString BiasText(int stored) const;

    QLineEdit* m_field = nullptr;
    QSlider* m_slider = nullptr;
};
