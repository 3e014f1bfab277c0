#pragma once

// Hands the record services' pulls to the sync engine: the list and detail
// pulls of the background scan and the reads of manual refresh. The engine
// sits below the services and cannot call them itself, so the composition
// root calls this once at start-up (before the first cache is opened);
// calling it again changes nothing.
void installServicePulls();
