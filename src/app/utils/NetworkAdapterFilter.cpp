#include "app/utils/NetworkAdapterFilter.h"

#include "network_helper/NetworkIpPolicy.h"

bool isExcludedNetworkAdapter(const QString& humanReadableName, const QString& systemName)
{
    // The network helper's own filter, so that the program and the helper
    // never disagree on which adapters count.
    return isExcludedAdapter(humanReadableName, systemName);
}
