# The program's data folder in a throw-away profile, whose XDG_DATA_HOME is
# <profile>/data: made as the tests' profiles make it, with the mark that
# this profile was already looked at for an older installation's data.
# Without it the program's first start there runs the legacy data migrator,
# which as root searches the machine's accounts.
#   . scripts/lib/fresh-profile.sh; tessara_profile_data <profile>
#   bash scripts/lib/fresh-profile.sh <profile>
# The mark's name is the program's (LegacyDataMigrator::markerPath).
tessara_profile_data() {
    local data="$1/data/Tessara"
    mkdir -p "$data"
    : >"$data/.migration_checked"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -eu
    tessara_profile_data "${1:?profile folder}"
fi
