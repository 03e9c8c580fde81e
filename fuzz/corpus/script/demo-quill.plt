// quill.plt: the demo game's start script: the logo, then the title menu.
// Written in UTF-8 here; the build writes it as Shift-JIS with CR LF.
SetMode( LOGO )
Wait(0040)
// The title dissolves in over the black screen, to the title music.
ChangeMusic( title.mid )
DrawSw( 1 )
LoadPutBMP( TITLE , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
// The prompt is a page in the message window, so the click that removes
// it grays the menu bar's save items again: nothing is saved from the title.
Custumup(0)
MesWindowCreate( quill )
MesWindowCustum( 96 , 360 , 144 , 44 , 25 , 4 , 0 , 4 , 2 )
クリックで始まります

WaitClick
// Every scenario and every bonus part comes back here when it ends.
:MMENU___
// Once every scenario has ended, the staff names roll up first: one step
// every 30 ms (80 ms less than the step period) while the script waits.
Wait(0110)
CheckAllEnd
Wait(0050)
SetMode( MMENU )
ChangeMusic( title.mid )
MainMenu
