# cmake --install BUILD --prefix PREFIX: the player in PREFIX/bin, its shipped content in
# PREFIX/share/pellora/content (found there beside the executable; see platform/device/folders.h),
# and a desktop entry with its icon, so that a desktop's menu lists the app.
include(GNUInstallDirs)
install(TARGETS pellora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PELLORA_ROOT}/content/creatures.json DESTINATION ${CMAKE_INSTALL_DATADIR}/pellora/content)
install(DIRECTORY ${PELLORA_ROOT}/content/ads DESTINATION ${CMAKE_INSTALL_DATADIR}/pellora/content
        FILES_MATCHING PATTERN "*.txt" PATTERN "*.png")
install(FILES ${PELLORA_ROOT}/packaging/pellora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PELLORA_ROOT}/packaging/pellora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
