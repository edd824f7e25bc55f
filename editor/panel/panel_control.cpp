#include "editor/panel/panel_control.h"

#include "editor/controllers/controller_desk.h"
#include "editor/controllers/controller_value.h"
#include "editor/edit_d50_doc.h"
#include "editor/panel/panel_value.h"
#include "model/param_catalogue.h"
#include "model/param_title.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBarHeight = 3;
// From the edge to the text: the frame, then a little air.
constexpr int kTextInset = 5;
// A drag over this many pixels sweeps a value's whole range, however fine or coarse it is.
constexpr double kSweepPixels = 150.0;
constexpr double kShiftFiner = 4.0;
constexpr int kWheelNotch = 120;
constexpr int kWidestText = 150;

} // namespace

PanelControl::PanelControl(CEditD50Doc& document, const ParamCatalogue& catalogue, int index,
                           QWidget* parent)
    : QWidget(parent), m_document(document), m_catalogue(catalogue), m_index(index) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setObjectName(QStringLiteral("panelControl%1").arg(index));
    setToolTip(QString::fromStdString(ReadableParamName(index)) + QLatin1Char('\n') +
               PanelRangeText(catalogue, index));
    Refresh();
}

int PanelControl::Stored() const {
    return m_document.GetByte(m_index);
}

int PanelControl::Highest() const {
    return m_catalogue[m_index].HighestStored();
}

double PanelControl::PixelsPerStep() const {
    return std::clamp(kSweepPixels / std::max(1, Highest()), 1.0, 12.0);
}

void PanelControl::Refresh() {
    const QString text = PanelValueText(m_catalogue, m_index, Stored());
    if (text != m_text) {
        m_text = text;
        update();
    }
}

void PanelControl::OnPatchChanged(const PatchChange& change) {
    if (!change.Covers(m_index)) {
        return;
    }
    if (!m_session.IsOwnEcho()) {
        EndRun();
    }
    Refresh();
}

void PanelControl::SetDimmed(bool dimmed) {
    if (dimmed != m_dimmed) {
        m_dimmed = dimmed;
        update();
    }
}

void PanelControl::Write(int stored) {
    const int value = std::clamp(stored, 0, Highest());
    if (value == Stored()) {
        return;
    }
    m_session.Write([&](int key) { m_document.SetByte(m_index, value, key); });
}

void PanelControl::Step(int steps) {
    if (!m_inRun) {
        m_session.Restart();
        m_inRun = true;
    }
    // A damaged byte outside the range starts from the nearer end.
    Write(std::clamp(Stored(), 0, Highest()) + steps);
}

void PanelControl::ResetToSaved() {
    EndRun();
    m_session.Restart();
    // The saved byte as it stands, even one outside the range: it is what the patch held.
    const int saved = m_document.SavedBytes()[static_cast<std::size_t>(m_index)];
    if (saved != (Stored() & 0xFF)) {
        m_session.Write([&](int key) { m_document.SetByte(m_index, saved, key); });
    }
}

bool PanelControl::LearnController() {
    if (!m_controllers || !IsControllable(m_catalogue[m_index])) {
        return false;
    }
    m_controllers->Learn(m_index);
    emit LearningStarted(m_index);
    return true;
}

QSize PanelControl::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const ParamDescriptor& row = m_catalogue[m_index];
    const auto width = [&](const QString& text) { return metrics.horizontalAdvance(text); };
    // The widest text the value can show: a number's is at one of its ends.
    int widest = width(QStringLiteral("000"));
    switch (row.kind) {
    case ParamKind::Choice:
        for (int stored = 0; stored <= Highest(); ++stored) {
            widest = std::max(widest, width(PanelValueText(m_catalogue, m_index, stored)));
        }
        break;
    case ParamKind::Note:
    case ParamKind::BiasPoint:
        widest = std::max(widest, width(QStringLiteral("<C#7")));
        break;
    default:
        for (const int stored : {0, Highest()}) {
            widest = std::max(widest, width(PanelValueText(m_catalogue, m_index, stored)));
        }
        break;
    }
    return {std::min(widest, kWidestText) + 2 * kTextInset + 2,
            metrics.height() + 2 * kTextInset + kBarHeight};
}

QSize PanelControl::minimumSizeHint() const {
    // Every text whole but the longest (the PCM waves, the reverbs), which are cut short rather
    // than widen their whole column.
    const QSize hint = sizeHint();
    const QFontMetrics metrics = fontMetrics();
    const int whole =
        metrics.horizontalAdvance(QStringLiteral("Basic Channel")) + 2 * kTextInset + 2;
    const int cut = metrics.horizontalAdvance(QStringLiteral("Sawtooth")) + 2 * kTextInset + 2;
    return {hint.width() <= whole ? hint.width() : cut, hint.height()};
}

void PanelControl::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    if (hasFocus()) {
        frame.state |= QStyle::State_HasFocus;
    }
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);

    const QPalette::ColorGroup group =
        (m_dimmed || !isEnabled()) ? QPalette::Disabled : QPalette::Active;
    // Where the value lies in its range, as a thin bar along the bottom.
    const int highest = std::max(1, Highest());
    const double fraction = std::clamp(static_cast<double>(Stored()) / highest, 0.0, 1.0);
    const QRect inner = rect().adjusted(3, 3, -3, -3);
    const QRect track(inner.left(), inner.bottom() - kBarHeight + 1, inner.width(), kBarHeight);
    painter.fillRect(track, palette().color(group, QPalette::Midlight));
    painter.fillRect(QRect(track.left(), track.top(),
                           static_cast<int>(std::lround(track.width() * fraction)), kBarHeight),
                     palette().color(group, hasFocus() ? QPalette::Highlight : QPalette::Mid));

    painter.setPen(palette().color(group, QPalette::Text));
    const QRect textArea =
        rect().adjusted(kTextInset, kTextInset - 2, -kTextInset, -kTextInset - kBarHeight + 2);
    painter.drawText(textArea, Qt::AlignCenter,
                     fontMetrics().elidedText(m_text, Qt::ElideRight, textArea.width()));
}

void PanelControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    EndRun();
    m_session.Restart();
    m_dragging = true;
    m_pressY = event->position().y();
    m_pressStored = std::clamp(Stored(), 0, Highest());
    event->accept();
}

void PanelControl::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const double pixels =
        PixelsPerStep() * ((event->modifiers() & Qt::ShiftModifier) ? kShiftFiner : 1.0);
    const auto steps = static_cast<int>(std::lround((m_pressY - event->position().y()) / pixels));
    Write(m_pressStored + steps);
    event->accept();
}

void PanelControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
    }
    QWidget::mouseReleaseEvent(event);
}

void PanelControl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        ResetToSaved();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void PanelControl::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / kWheelNotch;
    if (notches == 0) {
        event->ignore();
        return;
    }
    Step(notches);
    event->accept();
}

void PanelControl::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int page = std::max(1, (Highest() + 1) / 10);
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Right:
            Step(modifiers == Qt::ShiftModifier ? page : 1);
            return;
        case Qt::Key_Down:
        case Qt::Key_Left:
            Step(modifiers == Qt::ShiftModifier ? -page : -1);
            return;
        case Qt::Key_PageUp:
            Step(page);
            return;
        case Qt::Key_PageDown:
            Step(-page);
            return;
        case Qt::Key_Home:
            Step(-Highest() - 1);
            return;
        case Qt::Key_End:
            Step(Highest() + 1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            OpenField(m_text);
            return;
        default:
            break;
        }
        const QString typed = event->text();
        if (!typed.isEmpty() && typed.at(0).isPrint() && !typed.at(0).isSpace()) {
            OpenField(typed);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void PanelControl::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
    emit Selected(m_index);
}

void PanelControl::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    EndRun();
    update();
}

void PanelControl::OpenField(const QString& start) {
    if (m_field) {
        return;
    }
    EndRun();
    m_field = new QLineEdit(start, this);
    m_field->setObjectName(QStringLiteral("typingField"));
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setGeometry(rect());
    if (start != m_text) {
        m_field->deselect();
    } else {
        m_field->selectAll();
    }
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::editingFinished, this, [this] { CloseField(); });
    m_field->show();
    m_field->setFocus(Qt::OtherFocusReason);
}

void PanelControl::TakeField() {
    if (!m_field) {
        return;
    }
    const std::optional<int> value = ParseTypedValue(m_catalogue, m_index, m_field->text());
    if (value) {
        m_session.Restart();
        Write(*value);
    }
    CloseField();
}

void PanelControl::CloseField() {
    if (!m_field) {
        return;
    }
    QLineEdit* field = m_field;
    m_field = nullptr;
    const bool hadFocus = field->hasFocus();
    field->hide();
    field->deleteLater();
    if (hadFocus) {
        setFocus(Qt::OtherFocusReason);
    }
}

bool PanelControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        // Handled here: the field passes Enter on, and the control would open a field again.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Escape:
            CloseField();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            TakeField();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PanelControl::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    if (m_controllers && IsControllable(m_catalogue[m_index])) {
        menu.addAction(QStringLiteral("Learn Controller"), this, [this] { LearnController(); });
    }
    if (m_menuFiller) {
        m_menuFiller(menu, m_index);
    }
    if (!menu.isEmpty()) {
        menu.exec(event->globalPos());
    }
}
