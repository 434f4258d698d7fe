# The gameplay folders and the folders each may include from, lowest layer first. Nothing may
# include a folder that is not listed for it, so the arrows stay one way; the build checks it
# (cmake/CheckLayers.cmake) and each folder's library links only the layers below it.
set(SNIPER_LAYERS common services settings engagement meta game)
set(SNIPER_LAYER_USES_common engine sdk common)
set(SNIPER_LAYER_USES_services engine sdk services)
set(SNIPER_LAYER_USES_settings engine sdk common settings)
set(SNIPER_LAYER_USES_engagement engine sdk common services settings engagement)
set(SNIPER_LAYER_USES_meta engine sdk common services settings engagement meta)
set(SNIPER_LAYER_USES_game engine sdk common services settings engagement meta game)

# Top-level folders a gameplay folder could name in an include; any of them not listed for a
# folder above is out of bounds for it.
set(SNIPER_ALL_FOLDERS engine sdk common services settings engagement meta game scenes frontend app
    tests bench)
