#pragma once

#include "audit/AuditChange.h"
#include "audit/CleanupRecord.h"
#include "audit/CleanupSpace.h"
#include "report/Report.h"
#include "tools/SearchFilter.h"
#include "cleanup/Cleaner.h"
#include "cleanup/CleanupOptions.h"
#include "cleanup/CleanupReview.h"
#include "cleanup/RecentRange.h"
#include "demo/DemoData.h"
#include "platform/Notify.h"
#include "tools/AppRemoval.h"
#include "tools/HandOverStatus.h"
#include "tools/HandOverStep.h"
#include "tools/Leftover.h"
#include "tools/LocatedPhoto.h"
#include "tools/PrivacySetting.h"
#include "tools/RememberedAddress.h"
#include "platform/WiFiNetworks.h"

#include <QDateTime>
#include <QFuture>
#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

class Defaults;

// The application model: the state of every feature and the actions that change it. Lives on the
// main thread; workers never touch it. Every field notifies its change signal when assigned; a
// field whose type has equality stays quiet when assigned the value it holds, the report and the
// other fields without equality notify on every assignment.
class AuditModel : public QObject
{
    Q_OBJECT

public:
    using SearchDates = QHash<QUuid, QDateTime>;
    using LastJoined = QHash<QString, QDateTime>;
    using HandOverStatuses = QMap<QString, HandOverStatus>;
    // Asks the user where to save, offering the suggested file name (with its extension); nothing
    // when the user cancels.
    using SavePanel = std::function<std::optional<QString>(const QString &suggestedName)>;

    Q_PROPERTY(QList<ReportSection> sections READ sections WRITE setSections NOTIFY sectionsChanged)
    Q_PROPERTY(std::optional<ReportMeta> meta READ meta WRITE setMeta NOTIFY metaChanged)
    Q_PROPERTY(bool isRunning READ isRunning WRITE setIsRunning NOTIFY isRunningChanged)
    Q_PROPERTY(QString currentStep READ currentStep WRITE setCurrentStep NOTIFY currentStepChanged)
    Q_PROPERTY(bool needsFullDiskAccess READ needsFullDiskAccess WRITE setNeedsFullDiskAccess NOTIFY needsFullDiskAccessChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage WRITE setErrorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool includeTopSites READ includeTopSites WRITE setIncludeTopSites NOTIFY includeTopSitesChanged)
    Q_PROPERTY(bool deepScan READ deepScan WRITE setDeepScan NOTIFY deepScanChanged)
    Q_PROPERTY(bool showWelcome READ showWelcome WRITE setShowWelcome NOTIFY showWelcomeChanged)
    Q_PROPERTY(bool showAccessSetup READ showAccessSetup WRITE setShowAccessSetup NOTIFY showAccessSetupChanged)
    Q_PROPERTY(std::optional<DemoData> demo READ demo WRITE setDemo NOTIFY demoChanged)
    Q_PROPERTY(std::optional<QString> selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QList<ReportSection> searchSections READ searchSections WRITE setSearchSections NOTIFY searchSectionsChanged)
    Q_PROPERTY(QStringList searchedTerms READ searchedTerms WRITE setSearchedTerms NOTIFY searchedTermsChanged)
    Q_PROPERTY(bool isSearching READ isSearching WRITE setIsSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(QString searchStep READ searchStep WRITE setSearchStep NOTIFY searchStepChanged)
    Q_PROPERTY(std::optional<QString> searchError READ searchError WRITE setSearchError NOTIFY searchErrorChanged)
    Q_PROPERTY(std::optional<QFuture<void>> runTask READ runTask WRITE setRunTask NOTIFY runTaskChanged)
    Q_PROPERTY(std::optional<QFuture<void>> searchTask READ searchTask WRITE setSearchTask NOTIFY searchTaskChanged)
    Q_PROPERTY(QList<AuditChange> changesSinceLast READ changesSinceLast WRITE setChangesSinceLast NOTIFY changesSinceLastChanged)
    Q_PROPERTY(std::optional<QDateTime> lastAuditDate READ lastAuditDate WRITE setLastAuditDate NOTIFY lastAuditDateChanged)
    Q_PROPERTY(SearchFilter searchFilter READ searchFilter WRITE setSearchFilter NOTIFY searchFilterChanged)
    Q_PROPERTY(QSet<QString> searchSiteSelection READ searchSiteSelection WRITE setSearchSiteSelection NOTIFY searchSiteSelectionChanged)
    Q_PROPERTY(SearchDates searchDates READ searchDates WRITE setSearchDates NOTIFY searchDatesChanged)
    Q_PROPERTY(QSet<QString> cleanupSelection READ cleanupSelection WRITE setCleanupSelection NOTIFY cleanupSelectionChanged)
    Q_PROPERTY(std::optional<CleanupReview> cleanupReview READ cleanupReview WRITE setCleanupReview NOTIFY cleanupReviewChanged)
    Q_PROPERTY(std::optional<QString> cleanupOutcomePage READ cleanupOutcomePage WRITE setCleanupOutcomePage NOTIFY cleanupOutcomePageChanged)
    Q_PROPERTY(std::optional<Cleaner::Outcome> cleanupOutcome READ cleanupOutcome WRITE setCleanupOutcome NOTIFY cleanupOutcomeChanged)
    Q_PROPERTY(bool isCleaning READ isCleaning WRITE setIsCleaning NOTIFY isCleaningChanged)
    Q_PROPERTY(QStringList appsToQuitForReview READ appsToQuitForReview WRITE setAppsToQuitForReview NOTIFY appsToQuitForReviewChanged)
    Q_PROPERTY(std::optional<qint64> freeSpaceNow READ freeSpaceNow WRITE setFreeSpaceNow NOTIFY freeSpaceNowChanged)
    Q_PROPERTY(std::optional<CleanupSpace> cleanupSpace READ cleanupSpace WRITE setCleanupSpace NOTIFY cleanupSpaceChanged)
    Q_PROPERTY(bool showWizard READ showWizard WRITE setShowWizard NOTIFY showWizardChanged)
    Q_PROPERTY(QList<PrivacySetting> privacySettings READ privacySettings WRITE setPrivacySettings NOTIFY privacySettingsChanged)
    Q_PROPERTY(std::optional<QString> wifiInterface READ wifiInterface WRITE setWifiInterface NOTIFY wifiInterfaceChanged)
    Q_PROPERTY(std::optional<QStringList> wifiNetworks READ wifiNetworks WRITE setWifiNetworks NOTIFY wifiNetworksChanged)
    Q_PROPERTY(QSet<QString> wifiSelection READ wifiSelection WRITE setWifiSelection NOTIFY wifiSelectionChanged)
    Q_PROPERTY(std::optional<LastJoined> wifiLastJoined READ wifiLastJoined WRITE setWifiLastJoined NOTIFY wifiLastJoinedChanged)
    Q_PROPERTY(bool isReadingWiFiDates READ isReadingWiFiDates WRITE setIsReadingWiFiDates NOTIFY isReadingWiFiDatesChanged)
    Q_PROPERTY(HandOverStatuses handOverStatus READ handOverStatus WRITE setHandOverStatus NOTIFY handOverStatusChanged)
    Q_PROPERTY(QSet<QString> handOverTicked READ handOverTicked WRITE setHandOverTicked NOTIFY handOverTickedChanged)
    Q_PROPERTY(std::optional<QList<LocatedPhoto>> locatedPhotos READ locatedPhotos WRITE setLocatedPhotos NOTIFY locatedPhotosChanged)
    Q_PROPERTY(bool isFindingPhotos READ isFindingPhotos WRITE setIsFindingPhotos NOTIFY isFindingPhotosChanged)
    Q_PROPERTY(QSet<QString> photoSelection READ photoSelection WRITE setPhotoSelection NOTIFY photoSelectionChanged)
    Q_PROPERTY(std::optional<QString> photoCopyMessage READ photoCopyMessage WRITE setPhotoCopyMessage NOTIFY photoCopyMessageChanged)
    Q_PROPERTY(std::optional<QList<RememberedAddress>> rememberedAddresses READ rememberedAddresses WRITE setRememberedAddresses NOTIFY rememberedAddressesChanged)
    Q_PROPERTY(bool canReadAddresses READ canReadAddresses WRITE setCanReadAddresses NOTIFY canReadAddressesChanged)
    Q_PROPERTY(QSet<QString> addressSelection READ addressSelection WRITE setAddressSelection NOTIFY addressSelectionChanged)
    Q_PROPERTY(std::optional<QList<QUrl>> removableApps READ removableApps WRITE setRemovableApps NOTIFY removableAppsChanged)
    Q_PROPERTY(std::optional<AppRemoval> removal READ removal WRITE setRemoval NOTIFY removalChanged)
    Q_PROPERTY(std::optional<QString> removalError READ removalError WRITE setRemovalError NOTIFY removalErrorChanged)
    Q_PROPERTY(bool isFindingRemoval READ isFindingRemoval WRITE setIsFindingRemoval NOTIFY isFindingRemovalChanged)
    Q_PROPERTY(std::optional<QList<Leftover>> leftovers READ leftovers WRITE setLeftovers NOTIFY leftoversChanged)
    Q_PROPERTY(QSet<QString> leftoverSelection READ leftoverSelection WRITE setLeftoverSelection NOTIFY leftoverSelectionChanged)
    Q_PROPERTY(bool isFindingLeftovers READ isFindingLeftovers WRITE setIsFindingLeftovers NOTIFY isFindingLeftoversChanged)
    Q_PROPERTY(QString forgetSiteText READ forgetSiteText WRITE setForgetSiteText NOTIFY forgetSiteTextChanged)
    Q_PROPERTY(RecentRange recentRange READ recentRange WRITE setRecentRange NOTIFY recentRangeChanged)
    Q_PROPERTY(std::optional<CleanupRecord> lastCleanup READ lastCleanup WRITE setLastCleanup NOTIFY lastCleanupChanged)

public:
    explicit AuditModel(QObject *parent = nullptr);
    // Reads the stored settings from `defaults` in place of the standard store.
    explicit AuditModel(Defaults &defaults, QObject *parent = nullptr);
    // With `cleaner` as the engine every action uses in place of the live one.
    AuditModel(Defaults &defaults, Cleaner cleaner, QObject *parent = nullptr);
    ~AuditModel() override;

    // Free bytes on the home folder's volume; nothing when they cannot be read. Any thread.
    static std::optional<qint64> freeSpace();
    // Waits up to `msecs` for the audit history's reads and saves; false when one still runs.
    bool waitForHistory(int msecs) { return m_history.waitForDone(msecs); }

    // Starts an audit unless one runs or is about to.
    void start();
    // Stops the running audit; the report so far stays.
    void stop();

    // The report exports.
    void copyReport() const;
    void saveReport();
    void savePDF();
    void setSavePanel(SavePanel panel);
    // Selects the item in the file manager, or opens the folder that would hold it.
    static void showInFinder(const QString &path);

    const QList<ReportSection> &sections() const { return m_sections; }
    void setSections(const QList<ReportSection> &value) { publish(m_sections, value, &AuditModel::sectionsChanged); }
    const std::optional<ReportMeta> &meta() const { return m_meta; }
    void setMeta(const std::optional<ReportMeta> &value) { publish(m_meta, value, &AuditModel::metaChanged); }
    bool isRunning() const { return m_isRunning; }
    void setIsRunning(bool value) { assign(m_isRunning, value, &AuditModel::isRunningChanged); }
    const QString &currentStep() const { return m_currentStep; }
    void setCurrentStep(const QString &value) { assign(m_currentStep, value, &AuditModel::currentStepChanged); }
    bool needsFullDiskAccess() const { return m_needsFullDiskAccess; }
    void setNeedsFullDiskAccess(bool value) { assign(m_needsFullDiskAccess, value, &AuditModel::needsFullDiskAccessChanged); }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const std::optional<QString> &value) { assign(m_errorMessage, value, &AuditModel::errorMessageChanged); }
    bool includeTopSites() const { return m_includeTopSites; }
    void setIncludeTopSites(bool value) { assign(m_includeTopSites, value, &AuditModel::includeTopSitesChanged); }
    bool deepScan() const { return m_deepScan; }
    void setDeepScan(bool value) { assign(m_deepScan, value, &AuditModel::deepScanChanged); }
    bool showWelcome() const { return m_showWelcome; }
    void setShowWelcome(bool value) { assign(m_showWelcome, value, &AuditModel::showWelcomeChanged); }
    bool showAccessSetup() const { return m_showAccessSetup; }
    void setShowAccessSetup(bool value) { assign(m_showAccessSetup, value, &AuditModel::showAccessSetupChanged); }
    const std::optional<DemoData> &demo() const { return m_demo; }
    void setDemo(const std::optional<DemoData> &value) { publish(m_demo, value, &AuditModel::demoChanged); }
    const std::optional<QString> &selection() const { return m_selection; }
    void setSelection(const std::optional<QString> &value) { assign(m_selection, value, &AuditModel::selectionChanged); }
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &value) { assign(m_searchText, value, &AuditModel::searchTextChanged); }
    const QList<ReportSection> &searchSections() const { return m_searchSections; }
    void setSearchSections(const QList<ReportSection> &value) { publish(m_searchSections, value, &AuditModel::searchSectionsChanged); }
    const QStringList &searchedTerms() const { return m_searchedTerms; }
    void setSearchedTerms(const QStringList &value) { assign(m_searchedTerms, value, &AuditModel::searchedTermsChanged); }
    bool isSearching() const { return m_isSearching; }
    void setIsSearching(bool value) { assign(m_isSearching, value, &AuditModel::isSearchingChanged); }
    const QString &searchStep() const { return m_searchStep; }
    void setSearchStep(const QString &value) { assign(m_searchStep, value, &AuditModel::searchStepChanged); }
    const std::optional<QString> &searchError() const { return m_searchError; }
    void setSearchError(const std::optional<QString> &value) { assign(m_searchError, value, &AuditModel::searchErrorChanged); }
    const std::optional<QFuture<void>> &runTask() const { return m_runTask; }
    void setRunTask(const std::optional<QFuture<void>> &value) { publish(m_runTask, value, &AuditModel::runTaskChanged); }
    const std::optional<QFuture<void>> &searchTask() const { return m_searchTask; }
    void setSearchTask(const std::optional<QFuture<void>> &value) { publish(m_searchTask, value, &AuditModel::searchTaskChanged); }
    const QList<AuditChange> &changesSinceLast() const { return m_changesSinceLast; }
    void setChangesSinceLast(const QList<AuditChange> &value) { assign(m_changesSinceLast, value, &AuditModel::changesSinceLastChanged); }
    const std::optional<QDateTime> &lastAuditDate() const { return m_lastAuditDate; }
    void setLastAuditDate(const std::optional<QDateTime> &value) { assign(m_lastAuditDate, value, &AuditModel::lastAuditDateChanged); }
    const SearchFilter &searchFilter() const { return m_searchFilter; }
    void setSearchFilter(const SearchFilter &value) { assign(m_searchFilter, value, &AuditModel::searchFilterChanged); }
    const QSet<QString> &searchSiteSelection() const { return m_searchSiteSelection; }
    void setSearchSiteSelection(const QSet<QString> &value) { assign(m_searchSiteSelection, value, &AuditModel::searchSiteSelectionChanged); }
    const SearchDates &searchDates() const { return m_searchDates; }
    void setSearchDates(const SearchDates &value) { assign(m_searchDates, value, &AuditModel::searchDatesChanged); }
    const QSet<QString> &cleanupSelection() const { return m_cleanupSelection; }
    void setCleanupSelection(const QSet<QString> &value) { assign(m_cleanupSelection, value, &AuditModel::cleanupSelectionChanged); }
    const std::optional<CleanupReview> &cleanupReview() const { return m_cleanupReview; }
    void setCleanupReview(const std::optional<CleanupReview> &value) { publish(m_cleanupReview, value, &AuditModel::cleanupReviewChanged); }
    const std::optional<QString> &cleanupOutcomePage() const { return m_cleanupOutcomePage; }
    void setCleanupOutcomePage(const std::optional<QString> &value) { assign(m_cleanupOutcomePage, value, &AuditModel::cleanupOutcomePageChanged); }
    const std::optional<Cleaner::Outcome> &cleanupOutcome() const { return m_cleanupOutcome; }
    void setCleanupOutcome(const std::optional<Cleaner::Outcome> &value) { publish(m_cleanupOutcome, value, &AuditModel::cleanupOutcomeChanged); }
    bool isCleaning() const { return m_isCleaning; }
    void setIsCleaning(bool value) { assign(m_isCleaning, value, &AuditModel::isCleaningChanged); }
    const QStringList &appsToQuitForReview() const { return m_appsToQuitForReview; }
    void setAppsToQuitForReview(const QStringList &value) { assign(m_appsToQuitForReview, value, &AuditModel::appsToQuitForReviewChanged); }
    // The clean-up engine every clean-up uses; fixed for the model's life, not observed.
    const Cleaner &cleaner() const { return m_cleaner; }

    // What the report offers to clean, worked out afresh from `sections` and `editorWorkspaces`
    // on every read; views redraw on sectionsChanged and editorWorkspacesChanged.
    QList<CleanupPlan> cleanupPlans() const;
    qint64 reclaimable() const;
    QList<CleanupOptions::PlanGroup> cleanupPlanGroups() const;
    QList<CleanupGuide> cleanupGuides() const;
    // What the workspace-storage folders the report's editor findings name held, read off the
    // window's thread once per report (thousands of small files); the editors' deleted projects
    // are offered once it has come.
    const EditorTraces::Workspaces &editorWorkspaces() const { return m_editorWorkspaces; }

    const std::optional<qint64> &freeSpaceNow() const { return m_freeSpaceNow; }
    void setFreeSpaceNow(const std::optional<qint64> &value) { assign(m_freeSpaceNow, value, &AuditModel::freeSpaceNowChanged); }
    const std::optional<CleanupSpace> &cleanupSpace() const { return m_cleanupSpace; }
    void setCleanupSpace(const std::optional<CleanupSpace> &value) { assign(m_cleanupSpace, value, &AuditModel::cleanupSpaceChanged); }
    bool showWizard() const { return m_showWizard; }
    void setShowWizard(bool value) { assign(m_showWizard, value, &AuditModel::showWizardChanged); }
    const QList<PrivacySetting> &privacySettings() const { return m_privacySettings; }
    void setPrivacySettings(const QList<PrivacySetting> &value) { assign(m_privacySettings, value, &AuditModel::privacySettingsChanged); }
    const std::optional<QString> &wifiInterface() const { return m_wifiInterface; }
    void setWifiInterface(const std::optional<QString> &value) { assign(m_wifiInterface, value, &AuditModel::wifiInterfaceChanged); }
    const std::optional<QStringList> &wifiNetworks() const { return m_wifiNetworks; }
    void setWifiNetworks(const std::optional<QStringList> &value) { assign(m_wifiNetworks, value, &AuditModel::wifiNetworksChanged); }
    const QSet<QString> &wifiSelection() const { return m_wifiSelection; }
    void setWifiSelection(const QSet<QString> &value) { assign(m_wifiSelection, value, &AuditModel::wifiSelectionChanged); }
    const std::optional<LastJoined> &wifiLastJoined() const { return m_wifiLastJoined; }
    void setWifiLastJoined(const std::optional<LastJoined> &value) { assign(m_wifiLastJoined, value, &AuditModel::wifiLastJoinedChanged); }
    bool isReadingWiFiDates() const { return m_isReadingWiFiDates; }
    void setIsReadingWiFiDates(bool value) { assign(m_isReadingWiFiDates, value, &AuditModel::isReadingWiFiDatesChanged); }
    const HandOverStatuses &handOverStatus() const { return m_handOverStatus; }
    void setHandOverStatus(const HandOverStatuses &value) { assign(m_handOverStatus, value, &AuditModel::handOverStatusChanged); }
    const QSet<QString> &handOverTicked() const { return m_handOverTicked; }
    // Stores the ticks after every assignment (outside demo mode).
    void setHandOverTicked(const QSet<QString> &value);
    const std::optional<QList<LocatedPhoto>> &locatedPhotos() const { return m_locatedPhotos; }
    void setLocatedPhotos(const std::optional<QList<LocatedPhoto>> &value) { assign(m_locatedPhotos, value, &AuditModel::locatedPhotosChanged); }
    bool isFindingPhotos() const { return m_isFindingPhotos; }
    void setIsFindingPhotos(bool value) { assign(m_isFindingPhotos, value, &AuditModel::isFindingPhotosChanged); }
    const QSet<QString> &photoSelection() const { return m_photoSelection; }
    void setPhotoSelection(const QSet<QString> &value) { assign(m_photoSelection, value, &AuditModel::photoSelectionChanged); }
    const std::optional<QString> &photoCopyMessage() const { return m_photoCopyMessage; }
    void setPhotoCopyMessage(const std::optional<QString> &value) { assign(m_photoCopyMessage, value, &AuditModel::photoCopyMessageChanged); }
    const std::optional<QList<RememberedAddress>> &rememberedAddresses() const { return m_rememberedAddresses; }
    void setRememberedAddresses(const std::optional<QList<RememberedAddress>> &value) { assign(m_rememberedAddresses, value, &AuditModel::rememberedAddressesChanged); }
    bool canReadAddresses() const { return m_canReadAddresses; }
    void setCanReadAddresses(bool value) { assign(m_canReadAddresses, value, &AuditModel::canReadAddressesChanged); }
    const QSet<QString> &addressSelection() const { return m_addressSelection; }
    void setAddressSelection(const QSet<QString> &value) { assign(m_addressSelection, value, &AuditModel::addressSelectionChanged); }
    const std::optional<QList<QUrl>> &removableApps() const { return m_removableApps; }
    void setRemovableApps(const std::optional<QList<QUrl>> &value) { assign(m_removableApps, value, &AuditModel::removableAppsChanged); }
    const std::optional<AppRemoval> &removal() const { return m_removal; }
    void setRemoval(const std::optional<AppRemoval> &value) { publish(m_removal, value, &AuditModel::removalChanged); }
    const std::optional<QString> &removalError() const { return m_removalError; }
    void setRemovalError(const std::optional<QString> &value) { assign(m_removalError, value, &AuditModel::removalErrorChanged); }
    bool isFindingRemoval() const { return m_isFindingRemoval; }
    void setIsFindingRemoval(bool value) { assign(m_isFindingRemoval, value, &AuditModel::isFindingRemovalChanged); }
    const std::optional<QList<Leftover>> &leftovers() const { return m_leftovers; }
    void setLeftovers(const std::optional<QList<Leftover>> &value) { assign(m_leftovers, value, &AuditModel::leftoversChanged); }
    const QSet<QString> &leftoverSelection() const { return m_leftoverSelection; }
    void setLeftoverSelection(const QSet<QString> &value) { assign(m_leftoverSelection, value, &AuditModel::leftoverSelectionChanged); }
    bool isFindingLeftovers() const { return m_isFindingLeftovers; }
    void setIsFindingLeftovers(bool value) { assign(m_isFindingLeftovers, value, &AuditModel::isFindingLeftoversChanged); }
    const QString &forgetSiteText() const { return m_forgetSiteText; }
    void setForgetSiteText(const QString &value) { assign(m_forgetSiteText, value, &AuditModel::forgetSiteTextChanged); }
    RecentRange recentRange() const { return m_recentRange; }
    void setRecentRange(RecentRange value) { assign(m_recentRange, value, &AuditModel::recentRangeChanged); }
    const std::optional<CleanupRecord> &lastCleanup() const { return m_lastCleanup; }
    void setLastCleanup(const std::optional<CleanupRecord> &value) { assign(m_lastCleanup, value, &AuditModel::lastCleanupChanged); }

    // The clean-up road: reviews that open the confirmation sheet, the clean-up itself and the
    // audit that follows it.
    void reviewCleanup();
    QFuture<QList<CleanupPlan>> measured(const QList<CleanupPlan> &plans) const;
    void reviewEmptyTrash();
    // Targeted reviews of the Quick Clean page; they keep only plans with something to clear.
    void reviewForgetSite();
    void reviewRecentActivity();
    void performCleanup(const QList<CleanupPlan> &plans);
    void removeOldBackups() const;

    // Leftovers of deleted apps and the removal of one app (AuditModelLeftovers.cpp,
    // AuditModelAppRemoval.cpp).
    void findLeftovers();
    void reviewLeftovers();
    void loadRemovableApps();
    void chooseAppForRemoval(const QUrl &app);
    void reviewRemoval();
    // Selects all the items at once in the file manager.
    static void showInFinder(const QStringList &paths);

    // --- Clean-up screens ---
    // The user-defaults store the model was made with; the screens that keep settings of their
    // own (the schedule) read and write it.
    Defaults &defaults() const { return m_defaults; }
    // --- end of the clean-up screens' block ---

    // --- Remembered addresses and Wi-Fi networks (AuditModelAddresses.cpp, AuditModelWiFi.cpp) ---
    // Reads the list again; only the newest load started publishes its result.
    void loadRememberedAddresses();
    // Measures the plan forgetting the ticked addresses, then opens the confirmation sheet.
    void reviewForgetAddresses();
    // Lists the networks again; only the newest listing started publishes its result, so one that
    // began before a clean-up cannot bring forgotten networks back.
    void findWiFiNetworks();
    // Reads when each network was last joined (macOS asks for an administrator).
    void readWiFiDates();
    // Opens the confirmation sheet with the plan forgetting the ticked networks.
    void reviewForgetWiFi();
    // --- end of remembered addresses and Wi-Fi networks ---

    // --- Demo mode (AuditModelDemo.cpp) ---
    // The recorded demo audit in place of the script: one section line every 90 ms, cleared traces
    // as gone. Called by the audit's run when `demo` is set; Stop ends it without a message.
    void replayDemo();
    // Records what the confirmed plans would clear, publishes a full success and replays the audit.
    void simulateCleanup(const QList<CleanupPlan> &plans);
    // --- end of demo mode ---

    // Word search: the terms the typed text gives now, the run of the script's search mode into
    // the search fields, and the hand-over of the ticked sites to a targeted clean-up review.
    QStringList pendingTerms() const;
    void startSearch();
    void reviewForgetSearchSites();

    // --- Photo locations ---------------------------------------------------------------------
    // What the folder panel for copies shows; the answer is the chosen folder, nothing when the
    // user cancels.
    struct FolderRequest
    {
        QString prompt;
        QString message;
        QString startIn;
    };
    using FolderPanel = std::function<std::optional<QString>(const FolderRequest &request)>;

    // Searches the everyday folders for photos that record a location; one search at a time.
    void loadLocatedPhotos();
    // Asks for a folder, then makes copies of the photos there without their location.
    void copyWithoutLocation(const QList<QUrl> &photos);
    void setFolderPanel(FolderPanel panel);

private:
    static QString madeCopies(qsizetype count, const QString &folder);
    FolderPanel m_folderPanel;

public:
    // --- end of photo locations -------------------------------------------------------------

    // --- Hand-over checklist ------------------------------------------------------------------
    // Runs the three checks in a worker and publishes their statuses; every call runs its own.
    void refreshHandOver();
    // A decisive status wins over the tick; otherwise the tick decides.
    bool handOverDone(const HandOverStep &step) const;

private:
    Defaults &m_defaults;  // where the ticks are kept

public:
    // --- end of hand-over checklist -----------------------------------------------------------

    // --- Privacy settings ---------------------------------------------------------------------
    // Reads every setting in a worker and publishes the rows; every call reads on its own.
    void refreshPrivacySettings();
    // Carries out a write fix in a worker, then reads the settings again; nothing in demo mode.
    void applyPrivacyFix(const PrivacySetting::Fix &fix);
    // --- end of privacy settings --------------------------------------------------------------

private:
    class SearchRun;
    void search(const QStringList &terms);
    void endSearch(const std::optional<QString> &message);

    void publishReview(const QList<CleanupPlan> &plans, const QList<CleanupGuide> &guides = {});
    // Measures the target's plans; when none has anything to clear, `nothingFound` is the outcome.
    void review(const CleanupTarget &target, const QString &nothingFound);
    static QString nothingFrom(const QString &site);
    // Starts the audit that records what the clean-up changed, after any audit still running.
    void auditAfterCleanup(const QList<ReportSection> &before, const Cleaner::Outcome &outcome);

public:

Q_SIGNALS:
    void sectionsChanged();
    void editorWorkspacesChanged();
    void metaChanged();
    void isRunningChanged();
    void currentStepChanged();
    void needsFullDiskAccessChanged();
    void errorMessageChanged();
    void includeTopSitesChanged();
    void deepScanChanged();
    void showWelcomeChanged();
    void showAccessSetupChanged();
    void demoChanged();
    void selectionChanged();
    void searchTextChanged();
    void searchSectionsChanged();
    void searchedTermsChanged();
    void isSearchingChanged();
    void searchStepChanged();
    void searchErrorChanged();
    void runTaskChanged();
    void searchTaskChanged();
    void changesSinceLastChanged();
    void lastAuditDateChanged();
    void searchFilterChanged();
    void searchSiteSelectionChanged();
    void searchDatesChanged();
    void cleanupSelectionChanged();
    void cleanupReviewChanged();
    void cleanupOutcomePageChanged();
    void cleanupOutcomeChanged();
    void isCleaningChanged();
    void appsToQuitForReviewChanged();
    void freeSpaceNowChanged();
    void cleanupSpaceChanged();
    void showWizardChanged();
    void privacySettingsChanged();
    void wifiInterfaceChanged();
    void wifiNetworksChanged();
    void wifiSelectionChanged();
    void wifiLastJoinedChanged();
    void isReadingWiFiDatesChanged();
    void handOverStatusChanged();
    void handOverTickedChanged();
    void locatedPhotosChanged();
    void isFindingPhotosChanged();
    void photoSelectionChanged();
    void photoCopyMessageChanged();
    void rememberedAddressesChanged();
    void canReadAddressesChanged();
    void addressSelectionChanged();
    void removableAppsChanged();
    void removalChanged();
    void removalErrorChanged();
    void isFindingRemovalChanged();
    void leftoversChanged();
    void leftoverSelectionChanged();
    void isFindingLeftoversChanged();
    void forgetSiteTextChanged();
    void recentRangeChanged();
    void lastCleanupChanged();

private:
    class AuditRun;
    // The report as a clean-up left it, for the record the next finished audit builds.
    struct CleanupBefore
    {
        QList<ReportSection> sections;
        Cleaner::Outcome outcome;
        QDateTime date;
    };
    enum class End { finished, stopped, failed };
    friend struct AuditModelTestAccess;

    template <typename T>
    void assign(T &field, const T &value, void (AuditModel::*changed)())
    {
        Notify::assign(this, field, value, changed);
    }
    template <typename T>
    void publish(T &field, const T &value, void (AuditModel::*changed)())
    {
        field = value;
        Q_EMIT(this->*changed)();
    }

    // Makes the audit's task and counts it as running; its first step follows on the next turn.
    void begin();
    void run();
    void applyRecords(const QList<ReportLine> &records);
    void end(End end, const std::optional<QString> &message = std::nullopt);
    void finishRun();
    // The save panel's answer for the report with this extension; nothing when cancelled.
    std::optional<QString> askWhereToSave(const QString &extension) const;

    QList<ReportSection> m_sections{};
    std::optional<ReportMeta> m_meta{};
    bool m_isRunning{false};
    QString m_currentStep{};
    bool m_needsFullDiskAccess{false};
    std::optional<QString> m_errorMessage{};
    bool m_includeTopSites{false};
    bool m_deepScan{false};
    bool m_showWelcome{false};
    bool m_showAccessSetup{false};
    std::optional<DemoData> m_demo{};
    std::optional<QString> m_selection{QStringLiteral("overview")};
    QString m_searchText{};
    QList<ReportSection> m_searchSections{};
    QStringList m_searchedTerms{};
    bool m_isSearching{false};
    QString m_searchStep{};
    std::optional<QString> m_searchError{};
    std::optional<QFuture<void>> m_runTask{};
    std::optional<QFuture<void>> m_searchTask{};
    QList<AuditChange> m_changesSinceLast{};
    std::optional<QDateTime> m_lastAuditDate{};
    SearchFilter m_searchFilter{};
    QSet<QString> m_searchSiteSelection{};
    SearchDates m_searchDates{};
    QSet<QString> m_cleanupSelection{};
    std::optional<CleanupReview> m_cleanupReview{};
    std::optional<QString> m_cleanupOutcomePage{};
    std::optional<Cleaner::Outcome> m_cleanupOutcome{};
    bool m_isCleaning{false};
    QStringList m_appsToQuitForReview{};
    const Cleaner m_cleaner;
    std::optional<qint64> m_freeSpaceNow{};
    std::optional<CleanupSpace> m_cleanupSpace{};
    bool m_showWizard{false};
    QList<PrivacySetting> m_privacySettings{};
    std::optional<QString> m_wifiInterface{};
    std::optional<QStringList> m_wifiNetworks{};
    QSet<QString> m_wifiSelection{};
    std::optional<LastJoined> m_wifiLastJoined{};
    bool m_isReadingWiFiDates{false};
    HandOverStatuses m_handOverStatus{};
    QSet<QString> m_handOverTicked{};
    std::optional<QList<LocatedPhoto>> m_locatedPhotos{};
    bool m_isFindingPhotos{false};
    QSet<QString> m_photoSelection{};
    std::optional<QString> m_photoCopyMessage{};
    std::optional<QList<RememberedAddress>> m_rememberedAddresses{};
    bool m_canReadAddresses{true};
    QSet<QString> m_addressSelection{};
    std::optional<QList<QUrl>> m_removableApps{};
    std::optional<AppRemoval> m_removal{};
    std::optional<QString> m_removalError{};
    bool m_isFindingRemoval{false};
    std::optional<QList<Leftover>> m_leftovers{};
    QSet<QString> m_leftoverSelection{};
    bool m_isFindingLeftovers{false};
    QString m_forgetSiteText{};
    RecentRange m_recentRange{RecentRange::hour};
    std::optional<CleanupRecord> m_lastCleanup{};


    // Counts the choices of an app for removal: only the latest one's reading is shown.
    quint64 m_removalChoice = 0;
    std::optional<CleanupBefore> m_cleanupBefore;
    // A clean-up's record whose audit starts once the running audit has made way.
    std::optional<CleanupBefore> m_followUp;
    AuditRun *m_run = nullptr;  // the audit started and not yet ended; a child of the model
    SearchRun *m_searchRun = nullptr;  // the search started and not yet ended; a child of the model
    SavePanel m_savePanel;

    // --- The audit history: its reads and saves, one at a time and in order; the model waits for
    // the last save before it goes ---
    QThreadPool m_history;

    // --- Demo mode: the replay in progress, a child of the model ---
    class DemoReplay;
    DemoReplay *m_replay = nullptr;
    void replayStep();
    void endReplay();
    // Turns the state a clean-up saved into the record of what it changed, against `after`.
    void recordCleanup(const QList<ReportSection> &after);
    // --- end of demo mode ---

    // --- The report's reading of the editors' workspaces: the folders read or being read, the
    // number of the report they belong to, and whether a look at the report waits its turn ---
    EditorTraces::Workspaces m_editorWorkspaces{};
    QStringList m_workspacesAsked;
    quint64 m_workspacesReport = 0;
    bool m_workspacesDue = false;
    void watchEditorWorkspaces();
    void forgetEditorWorkspaces();
    void readEditorWorkspaces();

    // --- Remembered addresses and Wi-Fi networks: the number of the newest read started ---
    quint64 m_addressLoads = 0;
    quint64 m_wifiListings = 0;
    // Publish a listing or read, from this Mac or from the demo tables.
    void showWiFiNetworks(const WiFiNetworks::Found &found);
    void showRememberedAddresses(const std::optional<QList<RememberedAddress>> &read);
    // Hands the worker's result to `done` on the main thread; nothing is called once the model is
    // gone, however long the worker still runs.
    template <typename T, typename Done>
    void whenFinished(const QFuture<T> &future, Done done)
    {
        auto *watcher = new QFutureWatcher<T>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [watcher, done = std::move(done)] {
            watcher->deleteLater();
            done(watcher->result());
        });
        watcher->setFuture(future);
    }
};
