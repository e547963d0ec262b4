#pragma once

// The periods a recent-activity clean-up can clear.
enum class RecentRange { hour, day, week, month };
