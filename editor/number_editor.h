#pragma once
// The editor of a Number parameter: a slider over the shown range (stored byte + low) and the
// number it stands at. A number typed into the field is taken when it is a whole number within
// the range, on Enter or when the field loses the focus; anything else puts the slider's
// number back, so no stored byte ever leaves 0..high - low. A field left without typing writes
// nothing.

#include "editor/value_editor.h"

class QLineEdit;

class NumberEditor : public ValueEditor {
    Q_OBJECT

public:
    NumberEditor();

    QLineEdit* Field() const { return m_field; }
    QSlider* Slider() const { return m_slider; }

protected:
    void OnInitDialog() override;
    void ShowStoredValue() override;
    void OnSliderMoved(int position) override;

private:
    void TakeTypedNumber();

    QLineEdit* m_field = nullptr;
    QSlider* m_slider = nullptr;
};
