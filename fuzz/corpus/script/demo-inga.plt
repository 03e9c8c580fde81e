// inga.plt: the second scenario, "因果の糸", in the second message window:
// an opaque black panel. A red thread in a room at dusk leads to the hero
// of yesterday. This scenario cannot be saved, and its voices are never cut
// short by a click.
:START___
Custumup(1)
SetMode( PLAY )
Wait(0050)
// Its list menu's counters start at 0 when the story is played again.
FlushFlg
ChangeMusic( hall.wav )
// The story begins on black: GCLS clears the screen (and marks no picture
// as placed).
DrawSw( 1 )
GCLS
MesWindowCreate( inga )
// A prologue on the black screen. LOCATE's frame mode 0 draws no window:
// each page clears the screen from the page origin, (0, 0) here, and is
// written at the text origin; the shadow of such pages is red.
MesWindowCustum( 0 , 0 , 208 , 196 , 20 , 4 , 0 , 12 , 1 )
LOCATE(220,208,0)
// An old engine's way of keeping a page on screen: accepted and does
// nothing; a page goes when the next one comes.
NoClearText
第二話「因果の糸」

WaitClick
小指に結ばれた赤い糸は、
運命の人へ続いているという。

WaitClick
けれど、＠＠＠の糸は、
少し違うところへ続いていた。

WaitClick
// Back to the framed window: MesWindowCustum turns the frame mode on.
MesWindowCustum( 40 , 384 , 20 , 12 , 30 , 3 , 0 , 4 , 2 )
LoadPutBMP( ROOM , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
夕暮れの部屋に、赤い糸が一本、
窓の向こうまで渡されていた。

WaitClick
このお話はセーブできません。
メニューからセーブを選んでも、断られます。

WaitClick
糸の端は、＠＠＠の小指に
結ばれている。さて、どうしよう。

WaitClick
// What to do with the thread: a list menu whose counters stand in the
// second group of twenty flags (FlgShift( 1 ): flags 30 to 39), apart
// from any other menu's.
FlgShift( 1 )
:THREAD__
MeshMenu(60,396,00FFFF,000000,FFFFFF,000000,0)
    PULL__00 糸をたぐる
    LOOK__00 窓の外を見る
    CUT___00 糸を切ってしまう
}
:PULL__10
糸をたぐると、いつかの時間へ戻れるという。
いつか、セーブデータ１に残した時間へ。

WaitClick
// Slot 1, if there is one, asks whether to load it; without one the
// engine says so and the story goes on here.
LoadData( 0 )
けれど、糸は途中でぴんと張ったまま、
動かなかった。もう一度、たぐってみる？

WaitClick
GOTO THREAD__
:LOOK__20
窓の外は、真っ赤な夕焼け。
糸は、空の向こうまで続いている。

WaitClick
GOTO THREAD__
:CUT___30
はさみを入れようとして、やめた。
切ってしまうには、惜しい色だ。

WaitClick
GOTO THREAD__
:CUT___31
やっぱり、切れない。

WaitClick
GOTO THREAD__
:PULL__11
// The choice is made: the flag base goes back to the first group.
FlgShift( 0 )
// Yesterday's room: the music stops while the hero stands in it
// (PauseMusic, which also turns the music setting off, as the menu would).
PauseMusic
DrawSw( 2 )
LoadPutBMP( MORNING , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
力いっぱいたぐると、部屋が朝の光に
変わった。糸の先は、昨日の＠＠＠の
小指に結ばれていた。

WaitClick
昨日の＠＠＠は、今日の＠＠＠に
気づかないまま、糸をたぐっている。

WaitClick
// A voice: in this scenario a click does not cut it short.
Wave( v006.SAY )
SetFontColor(FFB0B0)
「明日のわたし、聞こえる？
そっちは、いい天気？」
SetFontColor(FFFFFF)

WaitClick
// Eyes shut: the screen goes black.
DrawSw( 1 )
GCLS
＠＠＠は、そっと目を閉じた。

WaitClick
// The music plays again (ContMusic, the music setting on again).
ContMusic
LoadPutBMP( ROOM , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
目を開けると、夕暮れの部屋に戻っていた。
糸は、もう見えない。

WaitClick
SetLookFlag( 0 )
SetEndFlag
明日の＠＠＠に、今日の天気を
教えてあげよう。おしまい。

WaitClick
// The bonus part is offered at once too (its menu counts nothing).
おまけ「糸の反対側」が読めます。

MeshMenu(60,416,00FFFF,000000,FFFFFF,000000,1)
    OMAKE_00 おまけを読む
    TITLE_00 タイトルに戻る
}
:OMAKE_10
GOTO OMAKE___
:TITLE_20
LoadPilot( quill.plt , MMENU___ )

:OMAKE___
Custumup(1)
SetMode( OMAKE )
DrawSw( 1 )
LoadPutBMP( MORNING , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
MesWindowCreate( inga )
MesWindowCustum( 40 , 384 , 20 , 12 , 30 , 3 , 0 , 4 , 2 )
おまけ「糸の反対側」

WaitClick
昨日の＠＠＠も、糸をたぐっていた。
その先には、今日の自分がいた。

WaitClick
「明日のわたし、聞こえる？」
返事はなかったけれど、窓の外は晴れていた。

WaitClick
LoadPilot( quill.plt , MMENU___ )
