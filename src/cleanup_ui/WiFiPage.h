#pragma once

class AuditModel;
class CleanupPage;

// The Wi-Fi Networks page: the networks panel in the clean-up page frame.
namespace WiFiPage {

CleanupPage *make(AuditModel &model);

} // namespace WiFiPage
