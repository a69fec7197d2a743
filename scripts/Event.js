// Start-up script of the player, run after init.js and before any game
// script. It holds what the player's scripts share; nothing yet.
