// trap.plt: the first scenario, "小さな罠", in the first message window: a
// thin outline with the scene showing through. A letter asks the hero to
// come to a mansion over the pass, carrying two paper flags; one comes from
// a fortune-teller, the other from a tea house on the way (choices.plt).
:START___
Custumup(0)
SetMode( PLAY )
Wait(0050)
// A story played again in the same run starts afresh: every flag (the tea
// house's list-menu counters among them) and every entry of flags2 at 0.
FlushFlg
FlushFlg2
// Pictures now come from the scenario's folder, trap\.
DrawSw( 1 )
LoadPutBMP( TITLE , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
MesWindowCreate( trap )
MesWindowCustum( 96 , 344 , 24 , 14 , 25 , 4 , 0 , 4 , 2 )
クイロの見本ゲームへようこそ。
この短い物語は、エンジンの働きを
見せるために書かれました。

WaitClick
クリックを待っている間なら、右クリックか
Ｅｓｃで開くメニューや上のメニューから、
いつでもセーブできます。

WaitClick
// The hero is named on the kana screen; the name stands in for "＠＠＠".
LoadPilot( names.plt , NAME____ )
:NAMED___
// The name scene ran in the logo mode: back to the scenario's mode, so
// pictures come from trap\ again and the pop-up menu opens.
SetMode( PLAY )
DrawSw( 1 )
LoadPutBMP( TITLE , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
第一話「小さな罠」

WaitClick
その晩、＠＠＠のもとに手紙が届いた。
「今夜、峠の屋敷へおいでください。
　紙の旗を二本、お持ちになって」
差出人の名前は、どこにもない。

WaitClick
// A label of any length is found by a GOTO that names it raw.
GOTO OPEN
この行は読まれません。

WaitClick
:OPEN
GOTO TOWN
:TOWN
// The night town sweeps in, strip by strip.
DrawSw( 2 )
LoadPutBMP( NIGHT , 0 , 0 , 640 , 480 , 0 , 0 , 1 , 1 , 0 )
旗など一本も持っていない。
＠＠＠は首をかしげながら、
夜の町へ出た。

WaitClick
辻に、さいころを手にした占い師がいた。
「旗がいるのかい。では、運だめしだ」

WaitClick
// One of three fortunes, chosen at random.
RandJump( DICE_%03d , 1 , 3 )
:DICE_001
さいころは一の目を出した。
「一番乗りの一。急ぐ旅には吉だよ」

WaitClick
GOTO FLAG1___
:DICE_002
さいころは二の目を出した。
「道連れの二。峠で誰かに会えるよ」

WaitClick
GOTO FLAG1___
:DICE_003
さいころは三の目を出した。
「三度目の三。三度目が正直さ」

WaitClick
:FLAG1___
// flags[0] is the fortune-teller's flag; flags2[0] counts the flags the
// hero carries.
SetFlag( 0 )
IncFlag2( 0 )
占い師は、紙の小さな旗を一本くれた。
「もう一本は、峠の茶屋でおもらい」

WaitClick
// A detour: Push remembers where the story goes on. The detour's page
// moves that place to itself, so after its last page it names the way
// back with SetStackGoLabel, and Pop returns there.
Push
近道をしようと、細い路地に入った。
……行き止まりだった。

WaitClick
SetStackGoLabel( RETURN__ )
Pop
この行は読まれません。

:RETURN__
遠回りでも、大通りを行くことにした。
町を抜けると、峠道が続いている。

WaitClick
// On the way: a crossroads and a tea house.
LoadPilot( choices.plt , CHOICES_ )
:CHOSEN__
// The hall's drone loops for the rest of the scenario.
ChangeMusic( hall.wav )
DrawSw( 1 )
LoadPutBMP( HALL , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
LoadBMP( GHOST , 1 , 0 )
LoadBMP( LETTER , 2 , 0 )
MesWindowCustum( 96 , 360 , 24 , 14 , 25 , 4 , 0 , 4 , 2 )
古い屋敷の廊下は、夕暮れの光で
赤く染まっていた。
＠＠＠は足音を忍ばせて、
奥の扉へ近づいた。

WaitClick
// Both flags? The condition asks for at least 1 in flags[0] and flags[1].
CheckFlg( 11 )
    ONEFLAG_
    TWOFLAGS
}
:ONEFLAG_
懐の旗は、一本だけ。
茶屋でもらいそびれてしまった。

WaitClick
GOTO GHOST___
:TWOFLAGS
懐には旗が二本。
占い師のと、茶屋のと。

WaitClick
:GHOST___
// A ghost, put with its mask over the hall.
MaskPut 
    0,420,200,420,200,483,263
    1,420,200, 64,  0,127, 63
    1,420,200,  0,  0, 63, 63
// (this fourth line is never read)
// A voice: in auto mode the page waits for it to finish.
Wave( v001.SAY )
SetFontColor(A0E0FF)
「誰だ、そこにいるのは」
SetFontColor(FFFFFF)
＠＠＠の声が、がらんとした廊下に
響いた。

WaitClick
幽霊は答えず、すうっと扉の前へ
流れていった。

WaitClick
// A knock, played to its end before the page.
WaveOnly( knock.wav )
扉には小さな札が掛かっている。
「ここから先は、旗を二本持つ者
だけが通れる」

WaitClick
// flags2[0] counts the flags: two open the door.
CheckFlg2( 2 )
    LOCKED__
    OPENED__
}
:LOCKED__
扉は開かなかった。
すると、扉の下から一通の手紙が
滑り出てきた。

WaitClick
GOTO ENDING__
:OPENED__
// This page moves on by itself.
扉は静かに開いた……WAIT(2000)

SetFont( 20 )
中には誰もいない。
ただ、机の上に一通の手紙。

WaitClick
// The room was seen: the bonus part tells of it. It reads flags2, which
// the title's bonus screen fills from the seen marks; for the bonus part
// offered at the end of the story, the story sets that entry itself.
SetLookFlag( 1 )
SetFlag2( 1 , 1 )
:ENDING__
// The letter is revealed line by line, and the ghost once more after it.
SlowPutBMP(2,200, 80,  0,  0,239,119)
SlowMaskPut
    1,120,230, 64,  0,127, 63
    1,120,230,  0,  0, 63, 63
// (read and ignored)
// The voice comes first: a font line starts the page it belongs to.
Wave( v002.SAY )
SetFont( 16 )
手紙にはこう書かれていた。
「この物語の続きは、まだ書かれていない」

WaitClick
LoadPilot( anims.plt , START___ )
:ANIMSEND
Custumup(0)
StopMusic
Wave( v003.SAY )
// The scenario is finished: its bonus part opens on the title's bonus screen.
SetEndFlag
手紙の差出人は、この少女だったのだ。
物語の続きを書かせるための、
小さな罠。おしまい。

WaitClick
// The bonus part is offered at once too. The tea house's counters are
// done with: FlushFlg puts them back to 0, so the list menu below (which
// counts nothing: its seventh value is 1) answers with count 0.
FlushFlg
おまけ「手紙のあと」が読めるようになりました。

MeshMenu(120,394,00FFFF,000000,FFFFFF,000000,1)
    OMAKE_00 おまけを読む
    TITLE_00 タイトルに戻る
}
:OMAKE_10
GOTO OMAKE___
:TITLE_20
LoadPilot( quill.plt , MMENU___ )

// The bonus part: the scenes seen are in flags2 (flags2[1]: the room).
:OMAKE___
Custumup(0)
SetMode( OMAKE )
DrawSw( 1 )
LoadPutBMP( HALL , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
LoadBMP( GHOST , 1 , 0 )
LoadBMP( LETTER , 2 , 0 )
MesWindowCreate( trap )
MesWindowCustum( 96 , 360 , 24 , 14 , 25 , 4 , 0 , 4 , 2 )
おまけ「手紙のあと」

WaitClick
// The letter again, put at once (PutBMP) instead of line by line.
PutBMP(2,200, 80,  0,  0,239,119)
あの晩の手紙は、今も手元にある。
続きは、まだ白紙のままだ。

WaitClick
CheckFlg2( 01 )
    NOROOM__
    ROOM____
}
:NOROOM__
扉の奥の部屋は、まだ誰も見ていない。
旗を二本持って、もう一度どうぞ。

WaitClick
GOTO BACK____
:ROOM____
// The ghost once more, put with its mask and sprite alone (MaskPut2): it
// stays on the hall until the next picture.
MaskPut2
    1,420,200, 64,  0,127, 63
    1,420,200,  0,  0, 63, 63
// (read and ignored)
手紙を読んだ＠＠＠は、屋敷を出た。
廊下の幽霊が、そっと手を振っていた。

WaitClick
:BACK____
LoadPilot( quill.plt , MMENU___ )
