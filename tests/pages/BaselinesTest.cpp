// The rows of the tool pages stand on their first line of text.
#include "fixtures/Baselines.h"
#include "fixtures/FindWidget.h"
#include "fixtures/WaitFor.h"
#include "model/AuditModel.h"
#include "pages/AddressesView.h"
#include "pages/HandOverStepCard.h"
#include "pages/PhotoRow.h"
#include "pages/PrivacySettingRow.h"
#include "platform/Defaults.h"
#include "tools/HandOver.h"
#include "widgets/CapsuleBadge.h"
#include "widgets/CheckRow.h"
#include "widgets/ElidedLabel.h"
#include "widgets/FigureLabel.h"
#include "widgets/LinkButton.h"
#include "widgets/SymbolLabel.h"
#include "widgets/SymbolView.h"
#include "widgets/Theme.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Owns a temporary settings file, the Defaults and AuditModel built over it, and every root window
// made by hold, so the windows live until the test ends.
class BaselinesTest : public testing::Test
{
public:
    // Holds `row` at `width`, laid out and shown.
    QWidget *hold(QWidget *row, int width)
    {
        auto *root = new QWidget;
        // The root is owned by roots. The row becomes its child through the layout and is
        // destroyed with it.
        roots.emplace_back(root);
        auto *column = new QVBoxLayout(root);
        column->addWidget(row);
        column->addStretch(1);
        // The height is at least 200, so the stretch takes the spare room and the row keeps its
        // natural height.
        root->resize(width, std::max(root->sizeHint().height(), 200));
        root->show();
        // Activating the layout and processing events settles the geometry before the caller
        // measures baselines.
        root->layout()->activate();
        QCoreApplication::processEvents();
        return root;
    }

    QTemporaryDir dir;
    Defaults defaults{std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)};
    AuditModel model{defaults};
    std::vector<std::unique_ptr<QWidget>> roots;
};

struct Case
{
    // Used as the SCOPED_TRACE label, so a failure names its case.
    const char *name;
    // The views whose first lines share a baseline, the row's title first.
    std::function<QList<QWidget *>(BaselinesTest &test)> build;
};

} // namespace

TEST_F(BaselinesTest, RowsStandOnTheirFirstLineOfText)
{
    const Case cases[] = {
        {"Hand Over step with its Optional tag and its status",
         [](BaselinesTest &test) -> QList<QWidget *> {
             const QList<HandOverStep> &steps = HandOver::steps();
             // Takes the first step marked optional, so the card carries its Optional badge.
             const auto optional = std::find_if(steps.cbegin(), steps.cend(),
                                                [](const HandOverStep &step) { return step.optional; });
             EXPECT_NE(optional, steps.cend());
             // A note status with the text "Checked" gives the card a visible status label to
             // align.
             test.model.setHandOverStatus({{optional->id, HandOverStatus{HandOverStatus::Kind::note, u"Checked"_s}}});
             auto *card = new HandOverStepCard(test.model, 5, *optional);
             card->refresh();
             test.hold(card, 700);
             auto *title = card->findChild<SymbolLabel *>();
             return {title->findChild<QLabel *>(), title->symbol(), card->findChild<CapsuleBadge *>(),
                     FindWidget::withText<QLabel>(*card, u"Checked"_s)};
         }},
        {"privacy setting with its symbol and state",
         [](BaselinesTest &test) -> QList<QWidget *> {
             // A long title at 320 pixels forces a wrap, so alignment is checked against the first
             // line rather than the whole label.
             const PrivacySetting setting{u"dock"_s, u"Recent apps in the Dock, shown and kept for anyone to see"_s,
                                          u"Why it matters."_s,
                                          {PrivacySetting::State::Kind::attention, u"On"_s}, std::nullopt};
             auto *row = new PrivacySettingRow(test.model, setting);
             test.hold(row, 320);
             QLabel *title = FindWidget::withText<QLabel>(*row, setting.title);
             // A height above one and a half lines proves that the title really wrapped.
             EXPECT_GT(title->height(), title->fontMetrics().height() * 3 / 2) << "the title wraps";
             return {title, row->findChild<SymbolView *>(), row->state()};
         }},
        {"photo with its folder, date and place",
         [](BaselinesTest &test) -> QList<QWidget *> {
             // The home prefix /Users/ann/ passed below lets the row show the folder relative to
             // it.
             const LocatedPhoto photo{QUrl::fromLocalFile(u"/Users/ann/Pictures/Lisbon/IMG_4021.HEIC"_s), 38.7107,
                                      -9.1364, QDateTime(QDate(2024, 5, 1), QTime(14, 30))};
             auto *row = new PhotoRow(photo, u"/Users/ann/"_s);
             test.hold(row, 640);
             return {FindWidget::withText<ElidedLabel>(*row, u"IMG_4021.HEIC"_s), row->findChild<QCheckBox *>(),
                     row->findChild<FigureLabel *>(), FindWidget::withText<LinkButton>(*row, PhotoRow::coordinates(photo))};
         }},
        {"remembered address with its apps and date",
         [](BaselinesTest &test) -> QList<QWidget *> {
             // One address used in both Mail and Messages, so the row shows the joined text "Mail,
             // Messages".
             test.model.setRememberedAddresses(QList<RememberedAddress>{
                 {u"ann.lee@example.com"_s, u"Ann Lee"_s, u"email"_s, QDateTime(QDate(2024, 5, 1), QTime(9, 0)),
                  {u"Mail"_s, u"Messages"_s}}});
             auto *view = new AddressesView(test.model);
             test.hold(view, 760);
             auto *check = view->findChild<CheckRow *>();
             EXPECT_NE(check, nullptr);
             // An empty result makes the ASSERT in the loop fail for this case.
             if (!check)
                 return {};
             // The detail line uses the caption pixel size, matching the row's text style.
             EXPECT_EQ(check->detailLabel()->font().pixelSize(), Theme::pixelSize(Theme::TextStyle::Caption));
             QWidget *row = check->parentWidget();
             return {check->titleLabel(), check->box(), FindWidget::withText<QLabel>(*row, u"Mail, Messages"_s),
                     row->findChild<FigureLabel *>()};
         }},
    };
    // Set VELLUMARK_SCREENSHOT_DIR to keep a picture of each row, light and dark, for a look.
    const QString folder = qEnvironmentVariable("VELLUMARK_SCREENSHOT_DIR");
    // Every case runs once per scheme.
    for (Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        Theme::apply(scheme);
        int number = 0;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            const QList<QWidget *> views = c.build(*this);
            ASSERT_FALSE(views.isEmpty());
            // The views' window is the root that hold made.
            expectOneBaseline(views, views.first()->window());
            if (!folder.isEmpty()) {
                // number restarts for each scheme, so the photo case, third in the list, saves as
                // row-3-dark.png in the dark pass.
                const QString name = u"row-%1-%2.png"_s.arg(++number).arg(scheme == Theme::Scheme::Light ? u"light"_s
                                                                                                        : u"dark"_s);
                EXPECT_TRUE(views.first()->window()->grab().save(QDir(folder).filePath(name)));
            }
        }
    }
    // Restores the light scheme so later tests do not start in dark mode.
    Theme::apply(Theme::Scheme::Light);
}
