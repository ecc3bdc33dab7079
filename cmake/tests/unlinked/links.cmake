# low links mid; its tests also link high; mid and high link nothing.
set(_lib_folders "low;mid;high")
set(_links_low "mid")
set("_links_low/tests" "mid;high")
set(_links_mid "")
set(_links_high "")
