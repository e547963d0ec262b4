/*
 * The About window: a fixed-size frame whose one column scrolls vertically. The column holds the
 * app mark, name and version with a tagline and a welcome button, then a box of acknowledgements
 * that opens and closes, then a box of links, then a caption on the limits of what the app can
 * see. A click on the welcome button is passed on as the showWelcomeRequested signal. The
 * acknowledgements start closed when the window is built and close again whenever the application
 * shows it.
 */
#include "sheets/AboutView.h"

#include "sheets/AcknowledgementsView.h"
#include "sheets/AppMark.h"
#include "widgets/PlainLabel.h"
#include "widgets/LinkButton.h"
#include "platform/AppInfo.h"
#include "platform/Text.h"
#include "widgets/Theme.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The window cannot be resized, so the content must fit this width and scroll for any extra
// height.
constexpr QSize frame(440, 600);

// A secondary-coloured label centred across the column, in body text unless another style is
// given.
QLabel *centredNote(const QString &text, Theme::TextStyle style = Theme::TextStyle::Body)
{
    QLabel *label = PlainLabel::secondary(text, style);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// Wraps a layout in an untitled group box with narrow inner margins; the box becomes the layout's
// parent.
QGroupBox *box(QLayout *content)
{
    auto *group = new QGroupBox;
    content->setContentsMargins(4, 4, 4, 4);
    group->setLayout(content);
    return group;
}

} // namespace

// The button, toggle and acknowledgements have no parent yet: adding them to the layouts below
// gives them one.
AboutView::AboutView(QWidget *parent)
    : QWidget(parent)
    , m_welcome(new QPushButton(Text::tr("Show Welcome Screen")))
    , m_toggle(new QToolButton)
    , m_acknowledgements(new AcknowledgementsView)
{
    const QString product = AppInfo::productName.toString();
    setWindowTitle(Text::fill(Text::tr("About %@"), {product}));
    setFixedSize(frame);

    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    // The scroll area sizes the content by its height for the width; a minimum from the wrapped
    // texts at a narrow width would only open gaps.
    stack->setSizeConstraint(QLayout::SetNoConstraint);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(18);

    auto *masthead = new QVBoxLayout;
    masthead->setSpacing(8);
    masthead->addWidget(new AppMark(88), 0, Qt::AlignHCenter);
    QLabel *name = PlainLabel::wrapping(product, Theme::TextStyle::Title, QFont::DemiBold);
    masthead->addWidget(name, 0, Qt::AlignHCenter);
    // One short line: a wrapping label centred in the column would be given too little width.
    QLabel *version = PlainLabel::make(AppInfo::versionDescription(), Theme::TextStyle::Caption);
    Theme::setTextColor(version, Theme::Color::Secondary);
    version->setObjectName(QStringLiteral("version"));
    // One short line: wrapping would let the centred layout narrow it to its first word.
    version->setWordWrap(false);
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    masthead->addWidget(version, 0, Qt::AlignHCenter);
    masthead->addWidget(centredNote(Text::fill(
        Text::tr("%@. It finds where your Mac keeps a record of where you've been, says what each one is, and "
                 "clears the ones you choose, so your Mac stays clean and tidy."),
        {AppInfo::tagline()})));
    masthead->addSpacing(4);
    masthead->addWidget(m_welcome, 0, Qt::AlignHCenter);
    stack->addLayout(masthead);

    // A disclosure group, closed whenever the window opens.
    auto *disclosure = new QVBoxLayout;
    disclosure->setSpacing(8);
    m_toggle->setText(Text::tr("Acknowledgements"));
    m_toggle->setAutoRaise(true);
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setArrowType(Qt::RightArrow);
    disclosure->addWidget(m_toggle, 0, Qt::AlignLeft);
    disclosure->addWidget(m_acknowledgements);
    // Sets the arrow and hides the acknowledgements before the box is added, so the window first
    // appears closed.
    setAcknowledgementsOpen(false);
    stack->addWidget(box(disclosure));
    // isVisibleTo(this) tells whether the group is open even while the window is hidden;
    // isVisible() would report false then and the click would always open it.
    connect(m_toggle, &QToolButton::clicked, this,
            [this] { setAcknowledgementsOpen(!m_acknowledgements->isVisibleTo(this)); });

    auto *links = new QVBoxLayout;
    links->setSpacing(8);
    const QString address = AppInfo::supportAddress();
    // Each link is a button for a URL; the support link builds a mailto URL from the same address
    // it shows.
    for (auto *link : {new LinkButton(Text::tr("Privacy Policy"), AppInfo::privacyPolicy()),
                       new LinkButton(Text::tr("Terms of Sale"), AppInfo::terms()),
                       new LinkButton(Text::tr("The Audit Script, Open Source (MIT)"), AppInfo::auditScript()),
                       new LinkButton(Text::fill(Text::tr("Support: %@"), {address}),
                                   QUrl(QStringLiteral("mailto:") + address))}) {
        links->addWidget(link, 0, Qt::AlignLeft);
    }
    stack->addWidget(box(links));

    stack->addWidget(centredNote(
        Text::fill(Text::tr("%@ shows where traces are kept, not what they contain, and it can't see everything: some "
                            "apps keep their own records, and copies can exist on other devices, in backups and with "
                            "online services. It isn't a forensic tool, and a clean report is not a guarantee that no "
                            "data remains."),
                   {product}),
        Theme::TextStyle::Caption));
    // Keeps the content at the top when it is shorter than the scroll area.
    stack->addStretch();

    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    // The content takes the viewport's width, and with no horizontal scroll bar the long texts
    // wrap instead of running off to the side.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    connect(m_welcome, &QPushButton::clicked, this, &AboutView::showWelcomeRequested);
}

void AboutView::setAcknowledgementsOpen(bool open)
{
    // A right arrow means closed and a down arrow means open, as in a disclosure triangle.
    m_toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    m_acknowledgements->setVisible(open);
}

// Closing only hides the window; opening it again starts with the group closed.
void AboutView::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, such as restoring a minimised window, and
    // keeps the group as it was; only a show asked for by the application closes it.
    if (!event->spontaneous())
        setAcknowledgementsOpen(false);
    QWidget::showEvent(event);
}
