#pragma once

class AuditModel;
class CleanupPage;

// The Remembered Addresses page: its list in the clean-up page frame.
namespace AddressesPage {

CleanupPage *make(AuditModel &model);

} // namespace AddressesPage
